#pragma once
// Network::Api: the base of every endpoint class, and one request to the game's server.
//
// A request is created, queued and sent in one step: Network::Api::Create<ApiX>(args..., offline) makes the
// object, hands it to Network::System (one request on the wire at a time, stepped once per frame at
// USER_WEB_UPDATE) and returns a shared handle the caller keeps to poll Done()/Error() and read Result().
// Screens normally pass that handle straight to WebUtility::Connect (net/web_utility.h).
//
// Writing an endpoint (one class per server operation, named Api + the operation):
//
//   class ApiUserCharaList : public Api {
//    public:
//     static constexpr const char* method = "user_chara/get_list";
//     struct SendData {  // wire records: QV_WIRE_FIELD lists in wire order
//       static constexpr auto WireFields() { return std::make_tuple(); }
//     };
//     struct ResultData {
//       std::vector<Api::CommonCharaResultData> charas;
//       static constexpr auto WireFields() { return std::make_tuple(QV_WIRE_FIELD(ResultData, charas)); }
//     };
//     explicit ApiUserCharaList(bool offline = false);
//     const ResultData& Result() const { return result_; }
//    protected:
//     bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }
//    private:
//     ResultData result_;  // the empty record until the reply is in
//   };
//
//   ApiUserCharaList::ApiUserCharaList(bool offline) : Api(offline) {
//     SetSend(method, SendData{});  // Method = method, Body = the MessagePack of the send record
//   }
//
// The base constructor takes the API base address (ServerSetting's ApiUrl) and the NORMAL cipher; the
// project lookup uses Api(url, offline) and sets its cipher itself. InfinityRetry is a protected flag an
// endpoint constructor may set. Finish gets the deciphered reply body (MessagePack followed by the cipher's
// zero padding) and returns false when the body does not decode; the request then shows the connection
// error window and resends, like any transport failure. An endpoint whose reply the game never reads keeps
// the base Finish. Records also get a formatter row (net/wire/generated_rows_*.inc).
//
// Failures never reach the caller as exceptions: transport failures and undecodable replies end in a
// window and a resend without limit; the server's fatal results in a window, a fade and the scene
// "Restart"; an API error in a two-button window (resend, or give up through OnError()).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/client/aes_manager.h"
#include "net/client/error_ui.h"
#include "net/wire/serializer.h"

namespace Platform {
class HttpTransfer;
}

namespace Network {

class Api : public std::enable_shared_from_this<Api> {
 public:
  // The request frame (wire/common_send_data.h), the reply envelope (records/common_result_data.h) and the
  // records many replies share (records/common_records.h).
  struct CommonSendData;
  struct CommonResultData;
  struct CommonCharaResultData;
  struct CommonItemResultData;
  struct CommonMoneyResultData;
  struct CommonQvCoinResultData;
  struct CommonReceiveResultData;
  struct CommonTickerResultData;

  enum class State : int32_t {
    NONE = 0,
    INIT = 1,
    START = 2,
    WAIT = 3,
    RETRY = 4,
    ERROR_WINDOW = 5,
    ERROR_API = 6,
    SCENE_CHANGE = 7,
    SCENE_CHANGE_FADE = 8,
  };

  // Makes the request and queues it with Network::System; the handle stays valid after the queue is done
  // with it.
  template <class T, class... Args>
  static std::shared_ptr<T> Create(Args&&... args) {
    std::shared_ptr<T> api = std::make_shared<T>(std::forward<Args>(args)...);
    api->Register();
    return api;
  }

  virtual ~Api();
  Api(const Api&) = delete;
  Api& operator=(const Api&) = delete;

  // The base address last given to a request (the API base, or the project lookup's own address).
  static const std::string& URL();

  bool Done() const { return done_; }
  bool Error() const { return error_; }
  State GetState() const { return state_; }
  const std::string& Method() const { return method_; }
  const std::vector<uint8_t>& Body() const { return body_; }
  AESManager::AESType AesType() const { return aes_type_; }
  bool InfinityRetry() const { return infinity_retry_; }
  bool IsAsync() const { return is_async_; }
  // The address of the last post: the base address followed by Method.
  const std::string& PostUrl() const { return url_; }
  // The request's frame (iv, hash, date, retry); valid from the first step on.
  const CommonSendData& Send() const;

  // Run when the player gives up after an API error. Empty puts back the default (fade and "Restart").
  void SetOnError(std::function<void()> on_error);
  bool OnErrorIsDefault() const { return !on_error_; }

  // One step of the state machine; Network::System calls it for the current request only.
  void Update();
  // The default give-up: restart the game.
  void DefaultErrorFunc();
  // Re-arms a finished request with a new frame and queues it again.
  void AsyncRetry(bool offline);

 protected:
  // For every endpoint: the API base address, the NORMAL cipher.
  explicit Api(bool offline);
  // For the project lookup: its own address; the cipher stays NONE until the endpoint sets it.
  Api(std::string url, bool offline);

  // Called at INIT before the frame is made.
  virtual void StartWebRequest() {}
  // Given the deciphered reply body; false when it does not hold the endpoint's reply record.
  virtual bool Finish(std::span<const uint8_t> body);

  // Method = path, Body = the MessagePack of send.
  template <class S>
  void SetSend(std::string_view path, const S& send) {
    method_ = path;
    body_ = Wire::MessagePackSerializer::Serialize(send);
  }
  // result = the record in body; nil leaves the empty record. False when it does not decode.
  template <class R>
  static bool DecodeResult(std::span<const uint8_t> body, R& result) {
    Wire::Decoded<R> decoded = Wire::MessagePackSerializer::Deserialize<R>(body);
    if (!decoded.Ok()) return false;
    result = decoded.value ? std::move(*decoded.value) : R{};
    return true;
  }

  void SetAesType(AESManager::AESType type) { aes_type_ = type; }
  void SetInfinityRetry(bool on) { infinity_retry_ = on; }
  void SetIsAsync(bool on) { is_async_ = on; }

 private:
  void Register();
  void StepInit();
  void StepStart();
  void StepWait();
  void StepRetry();
  void StepErrorWindow();
  void StepErrorApi();
  void StepSceneChange();
  void StepSceneChangeFade();
  void TransportFailure();
  void HandleResult(const CommonResultData& envelope);

  bool done_ = false;
  bool error_ = false;
  bool is_async_ = false;
  std::function<void()> on_error_;  // empty: DefaultErrorFunc
  std::string method_;
  std::vector<uint8_t> body_;
  AESManager::AESType aes_type_ = AESManager::AESType::NONE;
  bool infinity_retry_ = false;
  std::unique_ptr<CommonSendData> send_;
  std::shared_ptr<Platform::HttpTransfer> uwr_;
  State state_ = State::NONE;
  std::shared_ptr<ErrorUi::Window> win1_;  // one-button error window being waited for
  std::shared_ptr<ErrorUi::Window> win2_;  // the API-error window being waited for
  std::string jump_;
  std::string base_url_;  // the base address this request was made with
  std::string url_;
};

}  // namespace Network
