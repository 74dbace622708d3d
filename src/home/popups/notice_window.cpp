/*
 * Shows the present box as a scrolling list and lets the player receive entries one at a time or
 * all together. START requests the list, OnList builds the rows, LOAD_ELEMENTS fills them once
 * loading ends, and MAIN handles taps. Each receive waits in NONE for its reply, then shows an OK
 * popup in WAIT_OK_WINDOW before MAIN resumes. elements_ ties each row's player to its present by
 * index, and the rcvd flags there decide the icons and whether the receive-all button works.
 */
#include "home/popups/notice_window.h"

#include <algorithm>

#include "data/ids/ae_id.h"
#include "data/ids/atlas_id.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_system.h"
#include "data/ui/ae_scroll_layer.h"
#include "data/ui/ae_scroll_view.h"
#include "data/ui/popup_window.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "home/popups/home_text.h"
#include "net/client/web_utility.h"
#include "net/user/player_data.h"
#include "net/user/user_data.h"

namespace Popup {

namespace {

using MB = AeId::MailBox;
using ML = AeId::Mail;

// Format takes views; the temporary number string lives until the whole expression ends, so the
// view stays valid during the call.
std::string Line(Id::SYSTEM_TEXT id, int64_t amount) {
  return "\n" + Home::HomeText::Format(Home::HomeText::Get(id), {std::to_string(amount)});
}

}  // namespace

NoticeWindow::NoticeWindow(Token t, std::shared_ptr<Qv::Atlas> atlas, std::shared_ptr<Qv::AePlayer> ae,
                           AeScrollView* ae_scroll_view, Platform::SceneObject* scroll_view)
    : ScrollViewWindow(t, std::move(atlas), std::move(ae), ae_scroll_view, scroll_view) {}

// Adds up what a present holds from its own item list. Characters and titles count once per entry
// whatever qty says, money adds qty, and every other type, known or not, counts as coins. Money
// entries of 100 and 50 plus one character entry with qty 3 give 150 money and 1 character; totals
// of zero get no line.
std::string NoticeWindow::ReceiveItemText(const Present& p) {
  std::string text = p.txt.value_or("");
  if (p.itms.empty()) return text;
  text += "\n\n" + Home::HomeText::Get(Id::SYSTEM_TEXT::PRESENT_TEXT_RECEIVED) + "\n";
  int64_t coin = 0, gold = 0, chara = 0, title = 0;
  for (const auto& item : p.itms) {
    switch (static_cast<Home::ItemType>(item.type)) {
      case Home::ItemType::CHARACTER: ++chara; break;
      case Home::ItemType::MONEY: gold += item.qty; break;
      case Home::ItemType::TITLE: ++title; break;
      default: coin += item.qty; break;
    }
  }
  if (coin != 0) text += Line(Id::SYSTEM_TEXT::PRESENT_COIN, coin);
  if (gold != 0) text += Line(Id::SYSTEM_TEXT::PRESENT_MONEY, gold);
  if (chara != 0) text += Line(Id::SYSTEM_TEXT::PRESENT_CHARA, chara);
  if (title != 0) text += Line(Id::SYSTEM_TEXT::PRESENT_TITLE, title);
  return text;
}

std::string NoticeWindow::ReceiveItemText(const Network::Api::CommonReceiveResultData* r, const PlayerData& before) {
  if (r == nullptr) return Home::HomeText::Get(Id::SYSTEM_TEXT::PRESENT_TEXT_NO_PRESENT);
  std::string text = Home::HomeText::Get(Id::SYSTEM_TEXT::PRESENT_TEXT) + "\n";
  if (!r->qv_coin.empty()) {
    // The player's free currency includes what adverts earned, so the reply's advert coins count too.
    const auto& c = r->qv_coin.front();
    // The reply carries new balances, not gains, so the old balance is subtracted. With 10 paid,
    // 50 free and 5 from adverts against 10 and 40 before, the line shows 65 - 50 = 15. The first
    // operand is widened so the sum is done in 64 bits.
    text += Line(Id::SYSTEM_TEXT::PRESENT_COIN, int64_t{c.pay} + c.free + c.ads -
                                                    (int64_t{before.PayCurrency} + before.FreeCurrency));
  }
  if (!r->money.empty())
    text += Line(Id::SYSTEM_TEXT::PRESENT_MONEY, int64_t{r->money.front().qty} - before.Credit);
  if (!r->charas.empty()) text += Line(Id::SYSTEM_TEXT::PRESENT_CHARA, static_cast<int64_t>(r->charas.size()));
  if (!r->title_ids.empty())
    text += Line(Id::SYSTEM_TEXT::PRESENT_TITLE, static_cast<int64_t>(r->title_ids.size()));
  return text;
}

// Leaves exactly one of four icons visible. The callers pass itms.empty() as is_item, so the
// MailIcon pair marks entries without goods and the IconBox pair those with goods; is_open follows
// rcvd. A row whose player is not ready is left alone.
void NoticeWindow::SetIcon(Element& e, bool is_open, bool is_item) {
  if (!e.Ae || !e.Ae->Ready()) return;
  e.Ae->Item(ML::IconOpenBox)->Visible = !is_item && is_open;
  e.Ae->Item(ML::IconBox)->Visible = !is_item && !is_open;
  e.Ae->Item(ML::MailIcon_open)->Visible = is_item && is_open;
  e.Ae->Item(ML::MailIcon)->Visible = is_item && !is_open;
}

// Enables the receive-all button while at least one entry is not yet received; an empty list
// counts as nothing to receive. Call it again whenever rcvd flags have changed.
void NoticeWindow::UpdateReceiveAll() {
  all_recive_ = std::any_of(elements_.begin(), elements_.end(), [](const Element& e) { return !e.Result.rcvd; });
  result_ = all_recive_;
  if (!receive_all_layer_) receive_all_layer_ = ae_->ItemPtr(MB::ReceiveBotton);
  if (all_recive_) {
    ae_->SetItem(MB::ReceiveBotton, receive_all_layer_);
    return;
  }
  Qv::AeTexture grey = receive_all_layer_->Texture();
  if (atlas_ && atlas_->Length() > AtlasId::MailBox::ReceiveBotton) grey = Qv::AeTexture(atlas_, AtlasId::MailBox::ReceiveBotton);
  auto mono = std::make_shared<AeLayerMono>(grey);
  mono->Active = false;
  ae_->SetItem(MB::ReceiveBotton, mono);
}

// Starts from fresh elements, so nothing of an earlier list remains. Rows are paired with presents
// only as far as both lists reach; an element without a player is skipped by later steps but still
// counts for receive-all.
void NoticeWindow::OnList(const std::vector<Present>& presents) {
  const int n = static_cast<int>(presents.size());
  elements_.assign(static_cast<size_t>(n), Element{});
  Qv::AeLayer* no_mail = ae_->Item(MB::NoMail);
  if (n > 0) {
    no_mail->Visible = false;
    BuildList(MB::MailBoxFrame, MB::Mail, static_cast<int>(Id::Ae::Mail), n);
    const auto& elms = ae_scroll_view_->ElmList();
    for (int i = 0; i < n && i < static_cast<int>(elms.size()); ++i) {
      elements_[static_cast<size_t>(i)].Ae = elms[static_cast<size_t>(i)]->Ae;
      elements_[static_cast<size_t>(i)].Result = presents[static_cast<size_t>(i)];
    }
  } else {
    no_mail->Visible = true;
    no_mail->SetString(Home::HomeText::Get(Id::SYSTEM_TEXT::HOME_NOTICE_NO_MAIL));
  }
  UpdateReceiveAll();
  ae_->Alpha = 1;
  state_ = State::LOAD_ELEMENTS;
}

void NoticeWindow::OpenOk(std::string text) {
  popup_window_ = System::Open<OkWindow>(std::move(text));
  SetListActive(false);
  state_ = State::WAIT_OK_WINDOW;
}

void NoticeWindow::Update() {
  switch (state_) {
    case State::START: {
      if (!ReadyToStart(ae_)) return;
      ae_->Item(MB::NoMail)->Visible = false;
      ae_->Loop = true;
      ae_->Alpha = 0;  // invisible until the list has come
      ae_->Play();
      // Update idles from here until OnList sets the next state, so the list is requested only
      // once.
      state_ = State::NONE;
      auto api = Network::Api::Create<Network::ApiUserPresentList>(false);
      WebUtility::Connect<Network::ApiUserPresentList>(
          api, [this, life = life_.Take()](Network::ApiUserPresentList& a) {
            if (!life) return;
            OnList(a.Result().present_boxes);
          });
      break;
    }
    case State::LOAD_ELEMENTS:
      // The rows' players load separately from the window, so filling them waits until the loader
      // is idle.
      if (Loader::System::Loading()) return;
      for (Element& e : elements_) {
        if (!e.Ae || !e.Ae->Ready()) continue;
        e.Ae->Item(ML::IconCoin)->Visible = false;
        SetIcon(e, e.Result.rcvd, e.Result.itms.empty());
        e.Ae->Item(ML::Title)->SetString(e.Result.ttl.value_or(""));
        e.Ae->Item(ML::Date)->SetString(Home::HomeText::LimitText(e.Result.lmt.value_or("")));
        e.Ae->Loop = true;
        e.Ae->Play();
      }
      state_ = State::MAIN;
      break;
    case State::MAIN: {
      if (ae_->Item(MB::CloseButton)->Tap()) {
        PlayDecision();
        // BuildList ran only for a list with entries, so there are rows to clear only in that
        // case.
        if (!elements_.empty()) ClearList();
        SetListActive(false);
        ae_->Stop();
        SetDone(true);
        state_ = State::NONE;
        return;
      }
      if (all_recive_ && ae_->Item(MB::ReceiveBotton)->Tap()) {
        PlayDecision();
        SetListActive(false);
        state_ = State::NONE;
        auto api = Network::Api::Create<Network::ApiPresentReceiveAll>(false);
        WebUtility::Connect<Network::ApiPresentReceiveAll>(api, [this, life = life_.Take()](
                                                                    Network::ApiPresentReceiveAll& a) {
          if (!life) return;
          const auto& r = a.Result();
          for (Element& e : elements_) {
            // The reply names the entries that were not received, and all others become received:
            // with uids 1, 2 and 3 and only 2 named, 1 and 3 change their icon while 2 can still
            // be tapped.
            if (std::find(r.not_received_uids.begin(), r.not_received_uids.end(), e.Result.uid) !=
                r.not_received_uids.end())
              continue;
            e.Result.rcvd = true;
            SetIcon(e, true, e.Result.itms.empty());
          }
          // The text compares the reply with the balances before they are updated.
          std::string text = ReceiveItemText(&r.rewards, *UserData::Player());
          OpenOk(std::move(text));
          UserData::CommonReceive(r.rewards);
        });
        return;
      }
      if (!FrameTapped(MB::MailBoxFrame)) return;
      // The first tapped row is handled and ends the Update, so one tap opens one present at most.
      // An entry already received only shows its text again, without a request.
      for (size_t i = 0; i < elements_.size(); ++i) {
        Element& e = elements_[i];
        if (!e.Ae || !e.Ae->Ready() || !e.Ae->Item(ML::Window)->Tap()) continue;
        PlayDecision();
        if (e.Result.rcvd) {
          OpenOk(ReceiveItemText(e.Result));
          return;
        }
        state_ = State::NONE;
        auto api = Network::Api::Create<Network::ApiPresentReceive>(e.Result.uid, false);
        // The reply captures the index, not the element reference, and checks it against the
        // current size, because elements_ may have been rebuilt in the meantime.
        WebUtility::Connect<Network::ApiPresentReceive>(
            api, [this, i, life = life_.Take()](Network::ApiPresentReceive& a) {
              if (!life) return;
              if (i >= elements_.size()) return;
              Element& el = elements_[i];
              el.Result.rcvd = true;
              SetIcon(el, true, el.Result.itms.empty());
              // The balances may be updated before the text here, since this text is built from
              // the present's own items and not from a difference in balances.
              UserData::CommonReceive(a.Result());
              OpenOk(ReceiveItemText(el.Result));
            });
        return;
      }
      break;
    }
    case State::WAIT_OK_WINDOW:
      if (!popup_window_ || !popup_window_->Done()) return;
      popup_window_.reset();
      SetListActive(true);
      state_ = State::MAIN;
      // Run after the popup because the receive that opened it may have taken the last open entry,
      // in which case the button turns grey now.
      UpdateReceiveAll();
      break;
    default:
      break;
  }
}

}  // namespace Popup
