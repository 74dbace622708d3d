/*
 * Keeps one component alive across scene loads to serve the system bars and the back key each
 * frame.
 */
#include "app/start/user_update.h"

#include "app/start/back_key.h"
#include "data/loader/loader_system.h"

void UserUpdate::Create() {
  if (instance_ != nullptr) return;
  Platform::SceneObject* object = Platform::SceneObject::Create(OBJECT_NAME);
  object->KeepAcrossScenes();
  instance_ = object->Attach<UserUpdate>();
}

void UserUpdate::Destroy() {
  if (instance_ == nullptr) return;
  Platform::SceneObject* object = instance_->Owner();
  // Cleared before the object goes, so OnDestroy finds nothing left to forget.
  instance_ = nullptr;
  Platform::SceneObject::Destroy(object);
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
  // The comparison keeps a component that is not the current one from clearing the pointer.
  if (instance_ == this) instance_ = nullptr;
}
