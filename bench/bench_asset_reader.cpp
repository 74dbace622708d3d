// Reading items back from the asset store: Asset::Reader::Read (seek, read, descramble, FNV-1 check)
// beside a plain fread of the same byte range, on a store of items written the way the installer does.
// Both must give every item's bytes back before anything is timed. Times are the thread's CPU time (the
// machine is shared), median (min-max) of the interleaved repetitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/asset/asset_install_data.h"
#include "data/asset/asset_list_data.h"
#include "data/asset/asset_reader.h"
#include "data/asset/asset_secret_code.h"
#include "data/asset/asset_system.h"
#include "bench_spread.h"
#include "platform/io/files.h"

namespace {

// Both timed loops step through the items in order and wrap at this count, so they visit the same
// positions.
constexpr int kItems = 64;

// What the fread side needs to find an item without the reader: the data file's path and each
// item's position in it.
struct Store {
  std::string path;
  std::vector<Asset::Item> items;
};

// Byte j of item i is (j * 31 + i) mod 256; for item 2, byte 10 is 312 mod 256 = 56. The first
// byte equals the item number, so reading the wrong item shows up in the comparison.
std::vector<uint8_t> Plain(size_t size, int i) {
  std::vector<uint8_t> plain(size);
  for (size_t j = 0; j < size; ++j) plain[j] = static_cast<uint8_t>(j * 31 + static_cast<size_t>(i));
  return plain;
}

// A store of kItems items of `size` bytes each, published as the active registry.
Store MakeStore(size_t size) {
  Store s;
  const std::string root = Platform::Files::CacheFolder() + "/bench_asset_reader";
  // Drops whatever an earlier call published before the storage path changes, as each benchmark
  // and check builds its own store.
  Asset::System::OnDestroy();
  Asset::System::SetStoragePath(root);
  s.path = Asset::System::StoragePath() + Asset::System::DATA_FILE;

  Asset::ListData list;
  list.GroupDatas.resize(Asset::GROUP_SIZE);
  list.GroupDatas[static_cast<size_t>(Asset::Group::Bytes)].Size = kItems;
  std::vector<uint8_t> data;
  for (int i = 0; i < kItems; ++i) {
    std::vector<uint8_t> plain = Plain(size, i);
    Asset::Item item;
    item.Name = "Item" + std::to_string(i) + ".bytes";
    item.Grp = static_cast<int16_t>(Asset::Group::Bytes);
    item.Id = i;
    // Taken before the bytes are appended, so it is the item's start: with 4096-byte items, item 3
    // begins at 12288.
    item.Pos = static_cast<uint32_t>(data.size());
    item.Size = static_cast<int32_t>(size);
    item.Index = i;
    // Convert scrambles the buffer in place and returns the hash. It must run before the insert
    // below, so that the file holds the scrambled bytes.
    item.Hash = Asset::SecretCode::Convert(plain);
    data.insert(data.end(), plain.begin(), plain.end());
    list.ItemList.push_back(item);
  }
  Platform::Files::AtomicWrite(s.path, data);
  Asset::InstallData inst(kItems);
  // Marks every item as installed before the tables are published along with this record.
  for (int i = 0; i < kItems; ++i) inst.Set(i);
  Asset::System::Publish(Asset::System::BuildTables(list, "http://127.0.0.1/"), std::move(inst));
  s.items = list.ItemList;
  return s;
}

void Record(benchmark::State& state) {
  // Multiplied as doubles, and range(0) is the item size, so this is the item bytes delivered over
  // all iterations.
  const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
}

void BM_AssetReaderRead(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  Store s = MakeStore(size);
  // Created after MakeStore has published the registry, and released before the registry is torn
  // down at the end.
  auto reader = Asset::Reader::Create();
  int i = 0;
  for (auto _ : state) {
    auto bytes = reader->Read(Asset::Group::Bytes, i);
    if (!bytes) return state.SkipWithError("read failed");
    benchmark::DoNotOptimize(bytes->data());
    i = (i + 1) % kItems;
  }
  Record(state);
  reader.reset();
  Asset::System::OnDestroy();
}

void BM_PlainFread(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  Store s = MakeStore(size);
  std::FILE* f = std::fopen(s.path.c_str(), "rb");
  if (!f) return state.SkipWithError("no store file");
  int i = 0;
  for (auto _ : state) {
    // A new zero-filled buffer on each pass, so allocation is part of the peer's measured cost as
    // well.
    auto bytes = std::make_shared<std::vector<uint8_t>>(size);
    std::fseek(f, static_cast<long>(s.items[static_cast<size_t>(i)].Pos), SEEK_SET);
    // A short read ends the benchmark, and the file is closed first because this path leaves the
    // function early.
    if (std::fread(bytes->data(), 1, size, f) != size) {
      std::fclose(f);
      return state.SkipWithError("fread failed");
    }
    benchmark::DoNotOptimize(bytes->data());
    i = (i + 1) % kItems;
  }
  std::fclose(f);
  Record(state);
  Asset::System::OnDestroy();
}

// These sizes are 4096, 262144 and 2097152 bytes. They become part of the benchmark names, and
// main looks the results up by those numbers.
BENCHMARK(BM_AssetReaderRead)->Arg(4 << 10)->Arg(256 << 10)->Arg(2 << 20)->Apply(Bench::WithSpread);
BENCHMARK(BM_PlainFread)->Arg(4 << 10)->Arg(256 << 10)->Arg(2 << 20)->Apply(Bench::WithSpread);

// Every item read by both sides: the reader must give the bytes written, fread the bytes the store holds
// (the item scrambled as the installer keeps it).
bool SameItems(size_t size) {
  Store s = MakeStore(size);
  auto reader = Asset::Reader::Create();
  std::FILE* f = std::fopen(s.path.c_str(), "rb");
  // A file that did not open makes this false, which skips the loop and still reaches the clean-up
  // below.
  bool same = f != nullptr;
  for (int i = 0; same && i < kItems; ++i) {
    const std::vector<uint8_t> want = Plain(size, i);
    std::vector<uint8_t> stored = want;
    Asset::SecretCode::Convert(stored);
    auto ours = reader->Read(Asset::Group::Bytes, i);
    std::vector<uint8_t> plain(size);
    // The order of the tests matters: the bytes are compared only after the seek and a full read
    // succeed, and the reader's result is tested for null before it is dereferenced.
    same = std::fseek(f, static_cast<long>(s.items[static_cast<size_t>(i)].Pos), SEEK_SET) == 0 &&
           std::fread(plain.data(), 1, size, f) == size && plain == stored && ours && *ours == want;
  }
  if (f) std::fclose(f);
  reader.reset();
  Asset::System::OnDestroy();
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  // Uses the same three sizes as the registrations, so each size is proved equal before it is
  // timed.
  for (size_t size : {size_t{4} << 10, size_t{256} << 10, size_t{2} << 20}) {
    if (!SameItems(size)) {
      std::fprintf(stderr, "reader and fread disagree on %zu-byte items\n", size);
      return 1;
    }
  }
  Bench::Initialize(&argc, argv);
  const Bench::Figures f = Bench::RunFigures();
  std::printf("\nCPU ns per item, median (min-max) of %d, %s; items checked equal\n", f.Repetitions(),
              Bench::Load().c_str());
  for (const char* size : {"4096", "262144", "2097152"}) {
    const Bench::Figure ours = f.Get("BM_AssetReaderRead/" + std::string(size), "cpu_time");
    const Bench::Figure peer = f.Get("BM_PlainFread/" + std::string(size), "cpu_time");
    // A line is printed only when both sides have a figure, so running a subset of the benchmarks
    // leaves out incomplete pairs.
    if (ours.Valid() && peer.Valid())
      std::printf("item %8s bytes: reader %s, fread %s, ratio %s\n", size, ours.Show("%.0f").c_str(),
                  peer.Show("%.0f").c_str(), Bench::RatioOf(ours, peer).c_str());
  }
  return 0;
}
