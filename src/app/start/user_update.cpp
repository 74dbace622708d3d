#include "app/start/user_update.h"

#include "app/start/back_key.h"
#include "data/loader/loader_system.h"

void UserUpdate::Create() {
  if (instance_ != nullptr) return;
  Platform::GameObject* object = Platform::GameObject::Create(OBJECT_NAME);
  object->DontDestroyOnLoad();
  instance_ = object->AddComponent<UserUpdate>();
}

void UserUpdate::Destroy() {
  if (instance_ == nullptr) return;
  Platform::GameObject* object = instance_->Owner();
  instance_ = nullptr;
  Platform::GameObject::Destroy(object);
}

void UserUpdate::Start() {
  Util::AndroidSupport::BarType = Util::AndroidSupport::BAR_TYPE::NONE;
}

void UserUpdate::Update() {
  // Bars and the back key wait while anything is loading.
  if (Loader::System::Loading()) return;
  Util::AndroidSupport::Update();
}

void UserUpdate::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}
