// Fuzz target for the Ae reader: any bytes must either be refused with an error or give a model that
// writes back to bytes reading as the same model, and that a player can step through without reading
// outside its records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "framework/ae/ae_player.h"
#include "framework/ae/ae_reader.h"
#include "framework/ae/ae_writer.h"
#include "framework/core/sys.h"

namespace {

// A few names so the sprite-dependent kinds (masks, buttons, numbers, animations) get exercised.
class Names final : public Qv::AeSpriteLookup {
 public:
  int AtlasCount() const override { return 2; }
  int Find(int atlas, const std::string& name) const override {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'p') return (name[0] - 'a') + atlas;
    if (name == "aOn") return 15;
    return -1;
  }
  int Length(int) const override { return 16; }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const Names names;
  const Qv::AeNoSprites none;
  const Qv::AeReadResult plain = Qv::AeReader::Read(bytes, none);
  const Qv::AeReadResult named = Qv::AeReader::Read(bytes, names);
  if (!named.Ok()) Check(!named.error.empty());
  if (!plain.Ok()) Check(!plain.error.empty());
  const bool use_names = named.Ok();
  const Qv::AeReadResult& read = use_names ? named : plain;
  if (!read.Ok()) return 0;

  // Round trip: what was read writes back to bytes that read (with the same atlases) as the same thing.
  const std::vector<uint8_t> again = Qv::AeWriter::Write(*read.model);
  const Qv::AeReadResult second =
      use_names ? Qv::AeReader::Read(again, names) : Qv::AeReader::Read(again, none);
  Check(second.Ok());
  Check(Qv::AeWriter::Write(*second.model) == again);

  // Step the timeline through every marker with the layers' update step only (nothing is drawn).
  auto player = Qv::AePlayer::Create(read.model, false);
  Check(player->Ready());
  player->Visible = false;
  Qv::Sys::DeltaFrame = 3;
  const int markers = player->MarkerCount();
  for (int m = -1; m < markers && m < 8; ++m) {
    if (m < 0)
      player->Play();
    else
      player->Play(m, m + 1 < markers ? m + 1 : -1);
    for (int i = 0; i < 8; ++i) player->Disp();
    player->Frame = (m & 1) ? -1000 : 1000000;
    player->Disp();
    player->UpdatePos();
  }
  return 0;
}
