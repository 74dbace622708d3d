/*
 * Steps a strip of text lines through a timed state machine and draws it with an animation player.
 * Start swaps a movable text layer into the player; each Update then advances the current state:
 * STOP, SLIDE for a line too wide, STOP2, NEXT_TEXT, NEXT_TEXT2 and back to STOP. The layer's
 * POS_X is measured from 0, where a line rests, and its limits come from the frame width read in
 * Start. Until Start has found a line the state is NONE and Update does nothing.
 */
#include "home/ticker/ticker.h"

#include "data/ids/ae_id.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "framework/ae/ae_layer_text.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/text/text.h"
#include "platform/gfx/font.h"
#include "platform/host/clock.h"

namespace Home {

namespace {

// Decodes one UTF-8 character at `i` and moves past it (a broken byte counts as one character).
char32_t NextChar(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  // For the bytes C3 A9 one byte follows, the mask 0x3F >> 1 keeps 3 of the lead, and (3 << 6) |
  // 0x29 gives U+00E9.
  char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
  ++i;
  for (; extra > 0 && i < s.size(); --extra, ++i) c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return c;
}

}  // namespace

Ticker::Ticker(const std::vector<std::string>* lines) : lines_(lines) {
  atlas_ = Loader::Atlas::LoadAsync(Id::Atlas::Ticker);
  ae_ = Loader::AePlayer::LoadAsync(Id::Ae::Ticker, atlas_, false);
}

Ticker::Ticker(const std::vector<std::string>* lines, std::shared_ptr<Qv::Atlas> atlas,
               std::shared_ptr<Qv::AePlayer> ae)
    : lines_(lines), atlas_(std::move(atlas)), ae_(std::move(ae)) {}

Qv::AeLayerTextPos* Ticker::TextLayer() const {
  return text_.get();
}

void Ticker::Start() {
  // Returning here leaves the state at NONE, so Start has to be called again once the player is
  // ready.
  if (!ae_ || !ae_->Ready()) return;
  Qv::AeLayer* text = ae_->Item(AeId::Ticker::TickerText);
  if (lines_ != nullptr && !lines_->empty()) {
    text_index_ = 0;
    time_ = TEXT_DISP_TIME;
    float frame_w = 0;
    if (const Qv::Atlas::Texture* tex = ae_->Item(AeId::Ticker::TickerFrame)->Texture().Get()) frame_w = tex->W;
    frame_size_w_ = frame_w - TEXT_MARGIN;
    // The new layer copies the look of the old one and replaces it under the same id; text_ keeps
    // a share so Update can move it.
    text_ = std::make_shared<Qv::AeLayerTextPos>(text->String(), text->Environment(), text->Color());
    text_->SetString((*lines_)[0]);
    ae_->SetItem(AeId::Ticker::TickerText, text_);
    state_ = State::STOP;
  } else {
    text->SetString("");
    state_ = State::NONE;
  }
  ae_->Loop = true;
  ae_->Play();
}

void Ticker::Update() {
  Update(Platform::GetClock().DeltaTime());
}

void Ticker::Update(float dt) {
  if (state_ == State::NONE || !text_ || lines_ == nullptr || lines_->empty()) return;
  switch (state_) {
    case State::STOP:
      time_ -= dt;
      if (time_ <= 0) {
        // Reloaded here for STOP2, since SLIDE leaves the timer alone. A line that fits therefore
        // rests 5 + 5 seconds.
        time_ = TEXT_DISP_TIME;
        const int size = text_->Env ? text_->Env->FontSize : 32;
        const int index = text_index_ < static_cast<int>(lines_->size()) ? text_index_ : 0;
        scroll_thres_hold_ = frame_size_w_ - GetSizeW((*lines_)[static_cast<size_t>(index)], size);
        state_ = scroll_thres_hold_ < 0 ? State::SLIDE : State::STOP2;
      }
      break;
    case State::SLIDE:
      text_->POS_X -= TEXT_SPEED * dt;
      if (text_->POS_X <= scroll_thres_hold_) {
        text_->POS_X = scroll_thres_hold_;
        state_ = State::STOP2;
      }
      break;
    case State::STOP2:
      time_ -= dt;
      if (time_ <= 0) state_ = State::NEXT_TEXT;
      break;
    case State::NEXT_TEXT:
      text_->POS_X -= TEXT_NEXT_SPEED * dt;
      // The limit equals minus the line's width (-200 - 600 = -800 above), so the line has left
      // completely.
      if (text_->POS_X <= scroll_thres_hold_ - frame_size_w_) {
        text_->POS_X = frame_size_w_;
        text_index_ = text_index_ + 1 >= static_cast<int>(lines_->size()) ? 0 : text_index_ + 1;
        text_->SetString((*lines_)[static_cast<size_t>(text_index_)]);
        state_ = State::NEXT_TEXT2;
      }
      break;
    case State::NEXT_TEXT2:
      text_->POS_X -= TEXT_NEXT_SPEED * dt;
      if (text_->POS_X <= 0) {
        // Drops the overshoot: at 4000 units a second, one 1/60 s step covers about 67.
        text_->POS_X = 0;
        time_ = TEXT_DISP_TIME;
        state_ = State::STOP;
      }
      break;
    case State::NONE:
      break;
  }
}

void Ticker::Disp() {
  if (ae_) ae_->Disp();
}

void Ticker::Destroy() {
  if (ae_) ae_->Delete();
  if (atlas_) atlas_->Delete();
  ae_.reset();
  atlas_.reset();
  text_.reset();
  state_ = State::NONE;
}

float Ticker::GetSizeW(std::string_view str, int font_size) {
  const auto& font = Qv::Text::Font();
  if (!font) return 0;
  font->RequestCharacters(str, font_size);
  float width = 0;
  int skip = 0;
  for (size_t i = 0; i < str.size();) {
    const char32_t c = NextChar(str, i);
    if (skip > 0) {
      skip = c == U'r' ? 0 : skip - 1;
      continue;
    }
    if (c == U'#') {
      // Skips six characters, or stops early at 'r': "#FF0000AB" measures only "AB", "#rAB" as
      // well.
      skip = 6;
      continue;
    }
    Platform::CharacterInfo info;
    if (font->GetCharacterInfo(c, font_size, info)) width += info.advance;
  }
  return width;
}

}  // namespace Home
