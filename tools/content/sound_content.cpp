#include "tools/content/sound_content.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/ids/resource_id.h"

namespace SoundContent {

namespace {

using Asset::Group;

// In the order of Id::Bgm, Id::Se and Id::Voice; the names are the items' file names.
constexpr Named kBgm[] = {
    {0, "bgm_003"}, {1, "bgm_001"}, {2, "bgm_002"}, {3, "bgm_004"}, {4, "bgm_101"}, {5, "bgm_102"}, {6, "bgm_103"},
};
constexpr Named kSe[] = {
    {0, "se017_skill"},          {1, "se018_gatya_start"}, {2, "se019_gatya_open"},      {3, "se020_stage_clear"},
    {7, "me001_new_record"},     {8, "me002_result"},      {9, "me003_countdown"},       {10, "me004_death"},
    {11, "se001_decision"},      {12, "se002_cancel"},     {13, "se003_select"},         {14, "se004_pause"},
    {15, "se005_jump_a"},        {16, "se006_jump_b"},     {17, "se007_jump_c"},         {18, "se008_kui_tree_break"},
    {19, "se009_kui_tree"},      {20, "se010_kui_iron"},   {21, "se011_kui_fire"},       {22, "se012_kui_water"},
    {23, "se013_kui_tornado"},   {24, "se014_coin"},       {25, "se015_power_up"},       {26, "se016_get_star"},
};
constexpr Named kVoice[] = {
    {0, "dummy"},         {1, "vo10201_001"},  {2, "vo10201_002"},  {3, "vo10201_004"},  {4, "voice_sample"},
    {5, "vo20101_001"},   {6, "vo20101_002"},  {7, "vo20101_003"},  {8, "vo20101_004"},  {9, "vo20301_001"},
    {10, "vo20301_002"},  {11, "vo20301_004"}, {12, "vo10501_001"}, {13, "vo10501_002"}, {14, "vo10501_004"},
    {15, "vo10001_001"},  {16, "vo10001_002"}, {17, "vo10001_003"}, {18, "vo10001_004"}, {19, "vo10101_001"},
    {20, "vo10101_002"},  {21, "vo10101_003"}, {22, "vo10101_004"}, {23, "vo10501_003"},
};
static_assert(static_cast<int32_t>(Id::Bgm::bgm_103) == 6 && static_cast<int32_t>(Id::Se::se016_get_star) == 26 &&
              static_cast<int32_t>(Id::Voice::vo10501_003) == 23);

// Position of an item among all sound items (music, then effects, then voices); -1 when unknown.
int Ordinal(Group group, int32_t id) {
  int base = 0;
  for (Group g : {Group::Bgm, Group::Se, Group::Voice}) {
    const auto ids = Ids(g);
    if (g == group) {
      for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i].id == id) return base + static_cast<int>(i);
      return -1;
    }
    base += static_cast<int>(ids.size());
  }
  return -1;
}

// FNV-1a of the item's name: the rhythm and melody of a clip follow from it.
uint32_t Hash(std::string_view s) {
  uint32_t h = 2166136261u;
  for (char c : s) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

std::string_view NameOf(Group group, int32_t id) {
  for (const Named& n : Ids(group))
    if (n.id == id) return n.name;
  return {};
}

// Appends a note: a sine (with a little of its octave after the opening note, so later notes sound
// rounder) under a short fade at both ends, so notes and loops do not click. `vibrato` in Hz of swing.
void Note(std::vector<float>& out, float hz, float seconds, float amplitude, bool pure, float vibrato = 0) {
  const int n = static_cast<int>(seconds * kRate);
  const int fade = std::min(n / 4, kRate / 200);  // 5 ms
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = hz + vibrato * std::sin(2 * M_PI * 6.0 * t);
    phase += 2 * M_PI * f / kRate;
    const float env = std::min({1.0f, static_cast<float>(i) / static_cast<float>(fade),
                                static_cast<float>(n - 1 - i) / static_cast<float>(fade)});
    double v = std::sin(phase);
    if (!pure) v = 0.8 * v + 0.2 * std::sin(2 * phase);
    out.push_back(static_cast<float>(v * amplitude * env));
  }
}

void Rest(std::vector<float>& out, float seconds) { out.insert(out.end(), static_cast<size_t>(seconds * kRate), 0.0f); }

// Steps of a major pentatonic scale, in semitones.
constexpr int kScale[] = {0, 2, 4, 7, 9, 12};

float Interval(float hz, int semitones) { return hz * std::pow(2.0f, static_cast<float>(semitones) / 12.0f); }

}  // namespace

std::span<const Named> Ids(Group group) {
  switch (group) {
    case Group::Bgm: return kBgm;
    case Group::Se: return kSe;
    case Group::Voice: return kVoice;
    default: return {};
  }
}

float BaseHz(Group group, int32_t id) {
  const int k = Ordinal(group, id);
  return k < 0 ? 0.0f : 320.0f + 40.0f * static_cast<float>(k);
}

std::vector<uint8_t> EncodeOgg(std::span<const float> mono, uint32_t serial) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.1f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, static_cast<int>(serial));
  ogg_page og;
  auto append = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };

  ogg_packet header, comments, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &code);
  while (ogg_stream_flush(&os, &og) != 0) append(og);  // audio starts on a page of its own

  auto drain = [&] {
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) append(og);
      }
    }
  };
  constexpr size_t kChunk = 1024;
  for (size_t at = 0; at < mono.size(); at += kChunk) {
    const size_t n = std::min(kChunk, mono.size() - at);
    float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    std::memcpy(buf[0], mono.data() + at, n * sizeof(float));
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    drain();
  }
  vorbis_analysis_wrote(&vd, 0);  // end of stream
  drain();
  while (ogg_stream_flush(&os, &og) != 0) append(og);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

std::vector<uint8_t> Clip(Group group, int32_t id) {
  const float hz = BaseHz(group, id);
  if (hz <= 0) return {};
  const uint32_t h = Hash(NameOf(group, id));
  std::vector<float> pcm;
  // Every clip opens on 0.1 s of a pure tone at its own pitch.
  Note(pcm, hz, 0.1f, 0.5f, true);
  switch (group) {
    case Group::Bgm: {
      // Sixteen steps of 0.2 s from the item's pentatonic scale, some of them rests: a loop of 3.2 s.
      for (int step = 1; step < 16; ++step) {
        const uint32_t r = (h >> ((step * 5) % 27)) ^ static_cast<uint32_t>(step * 40503);
        if (step % 4 != 0 && (r & 7) == 0) {
          Rest(pcm, 0.2f);
          continue;
        }
        Note(pcm, Interval(hz, kScale[r % 6] - 12 * static_cast<int>((r >> 3) & 1)), 0.2f, 0.35f, false);
      }
      Rest(pcm, 0.1f);
      break;
    }
    case Group::Se: {
      // One to three more notes, rising or falling by the name.
      const int more = 1 + static_cast<int>(h % 3);
      const int dir = (h & 8) != 0 ? 1 : -1;
      for (int i = 1; i <= more; ++i) Note(pcm, Interval(hz, dir * kScale[(i + (h >> 4)) % 6]), 0.08f, 0.45f, false);
      break;
    }
    case Group::Voice: {
      // Three to five "syllables" with a warble, each a step of the scale off the opening pitch.
      const int syllables = 3 + static_cast<int>(h % 3);
      for (int i = 0; i < syllables; ++i) {
        Rest(pcm, 0.03f);
        Note(pcm, Interval(hz, kScale[(h >> (3 * i)) % 6] - 5), 0.11f, 0.45f, false, 12.0f);
      }
      break;
    }
    default: return {};
  }
  return EncodeOgg(pcm, h);
}

std::vector<LoaderContent::AssetFile> AssetFiles() {
  std::vector<LoaderContent::AssetFile> files;
  for (Group g : {Group::Bgm, Group::Se, Group::Voice}) {
    for (const Named& n : Ids(g)) files.push_back({g, n.id, std::string(n.name) + ".ogg", Clip(g, n.id)});
  }
  return files;
}

}  // namespace SoundContent
