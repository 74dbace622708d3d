/*
 * Builds the account requests. Each constructor fills its SendData from the arguments, adding
 * device facts where the endpoint wants them, and hands it to SetSend with the endpoint's method
 * name. The values are gathered at construction, so later changes to the device facts or the
 * advertising identifier do not reach a record already built.
 */
#include "net/endpoints/api_account.h"

#include <utility>

#include "framework/core/define.h"
#include "net/client/device_info.h"
#include "net/client/network_system.h"
#include "net/client/web_utility.h"

namespace Network {

ApiCreate::ApiCreate(std::string name, std::optional<std::string> qv_id, std::optional<std::string> pass,
                     bool offline)
    : Api(offline) {
  const DeviceInfo::Facts device = DeviceInfo::GetFacts();
  SendData send;
  send.name = std::move(name);
  send.language = kAccountLanguage;
  send.duid = device.unique_id;
  send.model = device.model;
  send.os = WebUtility::GetOs();
  // GetIdfa gives an empty string until the device has answered, so construct this after
  // System::Ready is true to send the real answer.
  send.idfa = WebUtility::GetIdfa();
  // Left as nullopt for an ordinary sign-up, so the fields stay nil rather than becoming empty
  // strings.
  send.qv_id = std::move(qv_id);
  send.pass = std::move(pass);
  SetSend(method, send);
}

// The argument is moved into hash_ before the body runs, so the body must read hash_, not hash.
ApiLogin::ApiLogin(std::string hash, bool offline) : Api(offline), hash_(std::move(hash)) {
  SendData send;
  send.resver = Qv::Define::RES_VERSION;
  send.pkgver = DeviceInfo::GetFacts().package_version;
  send.os = WebUtility::GetOs();
  send.idfa = WebUtility::GetIdfa();
  // Every frame from here on (this request's included, made at its first step) carries this hash.
  System::SetUserId(hash_);
  SetSend(method, send);
}

// Sends the credentials alone; the device facts go only with the transfer itself.
ApiUserTransferCheck::ApiUserTransferCheck(std::string qv_id, std::string pass, bool offline) : Api(offline) {
  SendData send;
  send.qv_id = std::move(qv_id);
  send.pass = std::move(pass);
  SetSend(method, send);
}

ApiUserTransfer::ApiUserTransfer(std::string qv_id, std::string pass, bool offline) : Api(offline) {
  const DeviceInfo::Facts device = DeviceInfo::GetFacts();
  SendData send;
  send.qv_id = std::move(qv_id);
  send.pass = std::move(pass);
  send.language = kAccountLanguage;
  send.duid = device.unique_id;
  send.model = device.model;
  send.os = WebUtility::GetOs();
  send.idfa = WebUtility::GetIdfa();
  SetSend(method, send);
}

ApiQvUserChangePass::ApiQvUserChangePass(std::string pass, bool offline) : Api(offline) {
  SendData send;
  send.pass = std::move(pass);
  SetSend(method, send);
}

ApiUserNameChange::ApiUserNameChange(std::string name, bool offline) : Api(offline) {
  SendData send;
  send.name = std::move(name);
  SetSend(method, send);
}

ApiChangePushSetting::ApiChangePushSetting(bool push_enabled, bool offline) : Api(offline) {
  SendData send;
  send.push_enabled = push_enabled;
  SetSend(method, send);
}

ApiDeleteCache::ApiDeleteCache(bool offline) : Api(offline) {
  // There is nothing to send, but SetSend still gets a record, here one without fields.
  SetSend(method, SendData{});
}

}  // namespace Network
