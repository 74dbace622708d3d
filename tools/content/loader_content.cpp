#include "tools/content/loader_content.h"

#include <span>
#include <string_view>

#include "data/ids/ae_id.h"
#include "data/ids/asset_resource.h"
#include "data/ids/atlas_id.h"
#include "data/ids/resource_id.h"
#include "framework/ae/ae_model.h"
#include "framework/ae/ae_writer.h"
#include "platform/io/files.h"
#include "tools/content/placeholder_art.h"

namespace LoaderContent {

namespace {

constexpr float kCell = 8;  // every placeholder sprite is an 8 x 8 frame, stretched over its box

struct Cell {
  std::string_view name;
  uint8_t a, r, g, b;
};

// Labelled cells (PlaceholderArt), sprites in the given (file) order.
std::vector<uint8_t> CellAtlas(const std::vector<Cell>& cells) {
  std::vector<PlaceholderArt::Cell> out;
  for (const Cell& c : cells)
    out.push_back({.name = std::string(c.name), .argb = {c.a, c.r, c.g, c.b}, .w = kCell, .h = kCell});
  return PlaceholderArt::LabelledAtlas(out);
}

// A sprite layer of size w x h showing `sprite`, key frames (frame, x, y).
Qv::AeLayerDef SpriteLayer(std::string name, std::string sprite, float w, float h, int last_frame,
                           std::initializer_list<std::array<float, 3>> keys, uint32_t color = 0xFFFFFFFFu) {
  Qv::AeLayerDef l =
      Qv::AeMakeLayer(std::move(name), Qv::AeLayerKind::SPRITE, 0, last_frame, std::move(sprite));
  l.W = w;
  l.H = h;
  for (const auto& k : keys)
    l.frames.push_back(Qv::AeMake2d(static_cast<int32_t>(k[0]), color, k[1], k[2], w, 0, 0, h));
  return l;
}

const std::vector<Cell>& LetterCells() {
  // Sprite order of the loading screen atlas.
  static const std::vector<Cell> cells = {
      {"A", 255, 255, 255, 255}, {"Black", 255, 0, 0, 0},   {"D", 255, 255, 255, 255},
      {"G", 255, 255, 255, 255}, {"I", 255, 255, 255, 255}, {"L", 255, 255, 255, 255},
      {"N", 255, 255, 255, 255}, {"O", 255, 255, 255, 255},
  };
  return cells;
}

}  // namespace

std::vector<uint8_t> LoadScreenAtlas() {
  return CellAtlas(LetterCells());
}

std::vector<uint8_t> LoadingAtlas() {
  return CellAtlas(LetterCells());
}

std::vector<uint8_t> LoadScreenAe() {
  // A black backdrop over the whole screen and the word spelled in bouncing letters, in layer order
  // Black, L, O, A, D, I, N, G; no markers (the screen loops the whole file).
  constexpr int kLast = 59;
  Qv::AeModel m;
  m.last_frame = kLast;
  m.layers.push_back(SpriteLayer("Black", "Black", 1920, 1080, kLast, {{0, -960, -540}}));
  const char* letters[] = {"L", "O", "A", "D", "I", "N", "G"};
  for (int i = 0; i < 7; ++i) {
    const float x = 300.0f + 90.0f * static_cast<float>(i);  // the word ends inside the screen
    const int up = (i * 6) % 40;
    m.layers.push_back(SpriteLayer(letters[i], letters[i], 80, 100, kLast,
                                   {{0, x, -420},
                                    {static_cast<float>(up), x, -420},
                                    {static_cast<float>(up + 8), x, -390},
                                    {static_cast<float>(up + 16), x, -420}}));
  }
  return Qv::AeWriter::Write(m);
}

std::vector<uint8_t> ConnectionAtlas() {
  // The word and the dots are laid out for the size they are drawn at (a square cell stretched to the
  // word's strip squashed its letters and cut their tops).
  std::vector<PlaceholderArt::Cell> out;
  for (const Cell& c : std::vector<Cell>{{"ConnectFrame", 200, 0, 0, 0},
                                         {"ConnectSquare", 255, 40, 120, 220},
                                         {"Moj_Connect", 255, 255, 255, 255},
                                         {"Moj_Dot", 255, 255, 255, 255}}) {
    PlaceholderArt::Cell cell{
        .name = std::string(c.name), .argb = {c.a, c.r, c.g, c.b}, .w = kCell, .h = kCell};
    if (c.name == "Moj_Connect") cell.shown_w = 160, cell.shown_h = 32;
    if (c.name == "Moj_Dot") cell.shown_w = cell.shown_h = 16;
    out.push_back(std::move(cell));
  }
  return PlaceholderArt::LabelledAtlas(out);
}

std::vector<uint8_t> ConnectionAe() {
  // The word with a row of dots under it, lit from its middle outwards one after another; layer order as
  // AeId::Connection. It stands low in the gap between the home's banner strip and its detail panel, a
  // place no screen puts a button or a text in (the bottom corners hold the home's start button, the
  // title's ids and the run's skill button).
  constexpr int kLast = 47;
  struct Place {
    float x, y, w, h;
  };
  constexpr Place kWord{-120, -512, 160, 32};
  Qv::AeModel m;
  m.last_frame = kLast;
  const char* dots[] = {"Moj_Dot_R1", "Moj_Dot_R2", "Moj_Dot_R3", "Moj_Dot_L1", "Moj_Dot_L2", "Moj_Dot_L3"};
  const float mid = kWord.x + kWord.w / 2;
  for (int i = 0; i < 6; ++i) {
    const bool right = i < 3;
    const int n = i % 3;
    const float x = right ? mid + 7.0f + 26.0f * n : mid - 23.0f - 26.0f * n;
    Qv::AeLayerDef l = Qv::AeMakeLayer(dots[i], Qv::AeLayerKind::SPRITE, 8 * n, kLast, "Moj_Dot");
    l.W = 16;
    l.H = 16;
    l.frames.push_back(Qv::AeMake2d(8 * n, 0xFFFFFFFFu, x, kWord.y - 22, l.W, 0, 0, l.H));
    m.layers.push_back(std::move(l));
  }
  m.layers.push_back(
      SpriteLayer("Moj_Connect", "Moj_Connect", kWord.w, kWord.h, kLast, {{0, kWord.x, kWord.y}}));
  return Qv::AeWriter::Write(m);
}

std::vector<AssetFile> AssetFiles() {
  return {
      {Asset::Group::Atlas, static_cast<int32_t>(Id::Atlas::LoadScreen), "LoadScreen.bytes",
       LoadScreenAtlas()},
      {Asset::Group::Ae, static_cast<int32_t>(Id::Ae::LoadScreen), "LoadScreen.bytes", LoadScreenAe()},
  };
}

bool WritePackageFile(const std::string& root, std::string_view name, const std::vector<uint8_t>& bytes,
                      std::string* error) {
  const std::string path = root + "/" + std::string(name) + ".bytes";
  const size_t slash = path.find_last_of('/');
  if (bytes.empty() || !Platform::Files::CreateDirectories(path.substr(0, slash)) ||
      !Platform::Files::AtomicWrite(path, std::span<const uint8_t>(bytes))) {
    if (error != nullptr) *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool WritePackage(const std::string& root) {
  using Asset::Resource;
  return WritePackageFile(root, Resource::PkgAe(Id::PkgAe::Connection), ConnectionAe()) &&
         WritePackageFile(root, Resource::PkgAtlas(Id::PkgAtlas::Connection), ConnectionAtlas()) &&
         WritePackageFile(root, Resource::PkgAtlas(Id::PkgAtlas::Loading), LoadingAtlas());
}

}  // namespace LoaderContent
