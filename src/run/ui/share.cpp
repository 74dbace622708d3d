/*
 * Runs a share across several frames: Start stores the text and requests a capture, the capture's
 * callback saves the PNG and sets written_, and Update then opens the sheet. All state is static,
 * so one share exists at a time and a new Start replaces a pending one.
 */
#include "run/ui/share.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/io/files.h"
#include "platform/device/share_sheet.h"
#include "platform/gfx/png.h"
#include "platform/host/host.h"

std::string Share::ImagePath() { return Platform::Files::DataFolder() + "/" + IMAGE_NAME; }

void Share::Start(std::string_view text, std::string_view url) {
  text_.assign(text);
  text_.append(" ");
  url_.assign(url);
  pending_ = true;
  written_ = false;
  const uint64_t generation = ++generation_;
  const std::string path = ImagePath();
  std::error_code ec;
  std::filesystem::remove(path, ec);  // an old capture must never stand in for this one
  Platform::Host::CaptureNextFrame([generation, path](const std::vector<uint8_t>& rgba, int w, int h) {
    // After two quick Starts the first callback holds 1 while generation_ is 2, so it returns
    // without touching the newer share's file or flags.
    if (generation != generation_ || !pending_) return;
    // Written under another name and renamed, so the sheet never sees half a file.
    const std::string tmp = path + ".tmp";
    std::error_code err;
    if (!Platform::WritePng(tmp, w, h, rgba.data())) {
      std::fprintf(stderr, "share: cannot write %s\n", tmp.c_str());
      // A failed write ends the share: Update then returns early and no sheet opens.
      pending_ = false;
      return;
    }
    std::filesystem::rename(tmp, path, err);
    if (err) {
      std::fprintf(stderr, "share: cannot rename %s\n", tmp.c_str());
      pending_ = false;
      return;
    }
    written_ = true;
  });
}

void Share::Update() {
  if (!pending_ || !written_) return;
  const std::string path = ImagePath();
  std::error_code ec;
  // With the file missing, the flags stay set and the next Update looks again.
  if (!std::filesystem::exists(path, ec)) return;
  pending_ = false;
  written_ = false;
  Platform::ShareSheet::Open(text_, url_, path);
}

void Share::Cancel() {
  pending_ = false;
  written_ = false;
  ++generation_;
}
