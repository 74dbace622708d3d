/*
 * Drives one request through a state machine, one step per Update call. The plain path is INIT,
 * START, WAIT, then NONE with done_ set. A failed transfer or unreadable reply goes through RETRY
 * back to START, a fatal result through ERROR_WINDOW to the scene change, and an API error waits
 * in ERROR_API for the player's choice. send_ is made at INIT and kept across resends, so posting,
 * deciphering the reply and counting retries all work on the same frame.
 */
#include "net/client/api.h"

#include <utility>

#include "net/client/network_system.h"
#include "net/records/common_result_data.h"
#include "net/client/result_code.h"
#include "net/client/server_address.h"
#include "net/client/web_utility.h"
#include "net/wire/common_send_data.h"
#include "platform/io/http.h"

namespace Network {
namespace {

// A function-local static, so the string exists at first use whatever the order of static
// initialisation. Both constructors overwrite it, so it follows the newest request made, not the
// one being sent.
std::string& SharedUrl() {
  static std::string url;
  return url;
}

constexpr float kSceneChangeFade = 0.5f;
constexpr const char* kRestartScene = "Restart";

// The fatal results and the text of their window.
bool FatalText(int32_t result, ErrorUi::Text& text) {
  // text is written only when the function returns true; after false the caller must not read it.
  // Several codes share a window: PACKAGE_VER, for one, gives Text::RESTART.
  switch (static_cast<ResultCode>(result)) {
    case ResultCode::MAINTENANCE:
      text = ErrorUi::Text::MAINTENANCE;
      return true;
    case ResultCode::RESOURCE_VER:
    case ResultCode::PACKAGE_VER:
    case ResultCode::RESTART:
      text = ErrorUi::Text::RESTART;
      return true;
    case ResultCode::RETRY_ERROR:
      text = ErrorUi::Text::RETRY_ERROR;
      return true;
    case ResultCode::USER_ERROR:
    case ResultCode::BAN_USER_ERROR:
      text = ErrorUi::Text::USER_ERROR;
      return true;
    default:
      return false;
  }
}

}  // namespace

Api::Api(bool /*offline*/) : aes_type_(AESManager::AESType::NORMAL), base_url_(ServerAddress::ApiUrl()) {
  SharedUrl() = base_url_;
  state_ = State::INIT;
}

Api::Api(std::string url, bool /*offline*/) : base_url_(std::move(url)) {
  SharedUrl() = base_url_;
  state_ = State::INIT;
}

Api::~Api() {
  // The transfer is shared, so letting go of uwr_ alone need not end it; a request destroyed
  // during WAIT cancels its post here.
  if (uwr_) uwr_->Cancel();
}

const std::string& Api::URL() {
  return SharedUrl();
}

// Before INIT has run there is no frame yet, so callers get a shared empty one and the reference
// stays valid.
const Api::CommonSendData& Api::Send() const {
  static const CommonSendData empty;
  return send_ ? *send_ : empty;
}

void Api::Register() {
  // shared_from_this needs an owning shared_ptr, which a constructor does not have yet; that is
  // why Create registers the object after make_shared.
  System::SetApi(shared_from_this());
}

void Api::SetOnError(std::function<void()> on_error) {
  on_error_ = std::move(on_error);
}

bool Api::Finish(std::span<const uint8_t> /*body*/) {
  return true;
}

void Api::DefaultErrorFunc() {
  jump_ = kRestartScene;
  state_ = State::SCENE_CHANGE;
}

// Method, body, cipher and error handler are kept, so the same request goes out again. Starting at
// INIT replaces the old frame together with its retry count.
void Api::AsyncRetry(bool /*offline*/) {
  done_ = false;
  error_ = false;
  state_ = State::INIT;
  System::SetApi(shared_from_this());
}

void Api::Update() {
  switch (state_) {
    case State::NONE:
      break;
    case State::INIT:
      StepInit();
      break;
    case State::START:
      StepStart();
      break;
    case State::WAIT:
      StepWait();
      break;
    case State::RETRY:
      StepRetry();
      break;
    case State::ERROR_WINDOW:
      StepErrorWindow();
      break;
    case State::ERROR_API:
      StepErrorApi();
      break;
    case State::SCENE_CHANGE:
      StepSceneChange();
      break;
    case State::SCENE_CHANGE_FADE:
      StepSceneChangeFade();
      break;
  }
}

void Api::StepInit() {
  // The hook runs first, and body_ and aes_type_ are not read until START, so an endpoint can
  // still change them here.
  StartWebRequest();
  send_ = std::make_unique<CommonSendData>(CommonSendData::Make(System::UserId()));
  state_ = State::START;
}

void Api::StepStart() {
  url_ = base_url_ + method_;
  if (send_->SetBody(body_, aes_type_) != AESManager::Error::NONE) {
    // Only an iv the random source could not make gets here; the window lets the player try again.
    TransportFailure();
    return;
  }
  if (!is_async_) Icon::Active = true;
  uwr_ = Platform::Http::PostForm(url_, send_->FormBody());
  state_ = State::WAIT;
}

void Api::StepWait() {
  // A missing transfer counts as a failed one, otherwise this state would wait for ever.
  if (!uwr_ || uwr_->Failed()) {
    TransportFailure();
    return;
  }
  if (!uwr_->Done()) return;
  if (uwr_->Status() != 200 || uwr_->Body().empty()) {
    TransportFailure();
    return;
  }
  Wire::Decoded<CommonResultData> envelope =
      Wire::MessagePackSerializer::Deserialize<CommonResultData>(std::span<const uint8_t>(uwr_->Body()));
  if (!envelope.Ok() || !envelope.value) {
    TransportFailure();
    return;
  }
  uwr_.reset();
  Icon::Active = false;
  HandleResult(*envelope.value);
}

void Api::HandleResult(const CommonResultData& envelope) {
  ErrorUi& ui = System::GetErrorUi();
  if (envelope.result == static_cast<int32_t>(ResultCode::NORMAL)) {
    std::vector<uint8_t> plain;
    // The reply is deciphered with the iv in this request's own frame, so send_ must not be
    // replaced between the post and this point. An envelope without a body is treated as empty
    // text.
    const AESManager::Error e =
        AESManager::DecryptRJ256(send_->iv, envelope.body.value_or(std::string()), aes_type_, plain);
    // A reply the client cannot read is handled like a lost one: window, then the same frame again.
    if (e != AESManager::Error::NONE || !Finish(plain)) {
      TransportFailure();
      return;
    }
    // The result is recorded before the queue is told, and no member is touched after EndApi, so
    // the request need not outlive that call.
    done_ = true;
    state_ = State::NONE;
    System::EndApi();
    return;
  }
  ErrorUi::Text text;
  if (FatalText(envelope.result, text)) {
    win1_ = ui.OpenErrorWindow(text);
    jump_ = kRestartScene;
    state_ = State::ERROR_WINDOW;
    return;
  }
  if (envelope.result == static_cast<int32_t>(ResultCode::ERROR_API)) {
    win2_ = ui.OpenApiErrorWindow(envelope.error.value_or(std::string()));
    state_ = State::ERROR_API;
    return;
  }
  // TRANS_ERROR, MESSAGE_ERROR and codes we do not know: the request must not hang, so window and resend.
  TransportFailure();
}

void Api::TransportFailure() {
  if (uwr_) uwr_->Cancel();
  uwr_.reset();
  Icon::Active = false;
  win1_ = System::GetErrorUi().OpenErrorWindow(ErrorUi::Text::NORMAL_ERROR);
  state_ = State::RETRY;
}

void Api::StepRetry() {
  if (win1_ && !win1_->Done()) return;
  win1_.reset();
  // The frame is kept, so two failures in a row raise its retry by two; with infinity_retry_ set
  // it stays as it was.
  if (!infinity_retry_) ++send_->retry;
  state_ = State::START;
}

void Api::StepErrorWindow() {
  if (win1_ && !win1_->Done()) return;
  win1_.reset();
  state_ = State::SCENE_CHANGE;
}

void Api::StepErrorApi() {
  if (win2_ && !win2_->Done()) return;
  // With no window there was no choice to read, so it counts as giving up rather than resending
  // unasked.
  const bool give_up = win2_ ? win2_->Result() : true;
  win2_.reset();
  if (!give_up) {
    if (!infinity_retry_) ++send_->retry;
    state_ = State::START;
    return;
  }
  if (!on_error_) {
    DefaultErrorFunc();
    return;
  }
  // The caller's handler may queue new requests; keep this one alive and finished first.
  std::shared_ptr<Api> self = shared_from_this();
  // A copy, so the running handler stays intact even if it calls SetOnError on this request.
  const std::function<void()> handler = on_error_;
  error_ = true;
  state_ = State::NONE;
  System::EndApi();
  handler();
}

void Api::StepSceneChange() {
  // Set before the fade starts, so a caller polling Error() learns of the failure while the screen
  // is still fading. done_ stays false on this path.
  error_ = true;
  ErrorUi& ui = System::GetErrorUi();
  ui.StopMusic(kSceneChangeFade);
  ui.FadeOut(kSceneChangeFade);
  state_ = State::SCENE_CHANGE_FADE;
}

void Api::StepSceneChangeFade() {
  ErrorUi& ui = System::GetErrorUi();
  if (ui.Busy()) return;
  std::shared_ptr<Api> self = shared_from_this();  // ClearApi drops the queue's hold on this request
  const std::string scene = jump_;
  // The queue and the connect waiters are emptied before the load, so the old scene's requests and
  // callbacks are not carried into the next one.
  System::ClearApi();
  WebUtility::ConnectClear();
  ui.LoadScene(scene);
}

}  // namespace Network
