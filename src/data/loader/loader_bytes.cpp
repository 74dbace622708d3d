/*
 * Reads byte files of the asset packs into reader objects that are returned empty and filled
 * later. Both LoadAsync forms end in a queued request, which borrows an asset reader, polls it and
 * shares the finished buffer with the caller's object. Nothing is kept between calls.
 */
#include "data/loader/loader_bytes.h"

#include "data/asset/asset_reader.h"
#include "data/asset/asset_system.h"
#include "data/loader/loader_system.h"
#include "framework/util/binary_reader.h"
#include "framework/debug/qv_debug.h"

namespace Loader {

class Bytes::Request : public System::Request {
 public:
  Request(std::shared_ptr<Qv::BinaryReader> bytes, int id) : bytes_(std::move(bytes)), id_(id) {}

  void Update() override {
    switch (state_) {
      case START:
        Reader()->ReadAsync(Asset::Group::Bytes, id_);
        state_ = READING;
        [[fallthrough]];
      case READING:
        // Still reading: the state stays READING and the next update asks again.
        if (Reader()->Reading()) return;
        if (const auto& bin = Reader()->Bytes()) {
          bytes_->SetData(bin);  // shared: the asset reader only drops its hold later
        } else {
          Qv::QvDebug::LogWarning("bytes " + std::to_string(id_) + ": nothing to read");
        }
        // Must follow the use of bin, which refers to what the asset reader holds.
        ReturnReader();
        state_ = END;
        [[fallthrough]];
      case END:
        End();
        return;
    }
  }

 private:
  enum State { START = 0, READING = 1, END = 2 };
  std::shared_ptr<Qv::BinaryReader> bytes_;
  int id_;
  State state_ = START;
};

std::shared_ptr<Qv::BinaryReader> Bytes::LoadAsync(Id::Bytes id) {
  auto bytes = std::make_shared<Qv::BinaryReader>();
  new Request(bytes, static_cast<int>(id));  // the queue owns it
  return bytes;
}

std::shared_ptr<Qv::BinaryReader> Bytes::LoadAsync(std::string_view name) {
  // The id stays -1 for an unknown name, so the request still runs and ends with the reader empty
  // rather than loading slot 0.
  int id = -1;
  if (Asset::System::HasItem(Asset::Group::Bytes, name)) {
    id = Asset::System::GetItemId(Asset::Group::Bytes, name);
  } else {
    Qv::QvDebug::LogWarning(std::string(name) + " is not exist");
  }
  return LoadAsync(static_cast<Id::Bytes>(id));
}

}  // namespace Loader
