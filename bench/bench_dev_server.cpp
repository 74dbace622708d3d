// The development server beside a plain cpp-httplib echo on the same machine: requests per second and
// the 99th-percentile round trip of "user/login" and "game/stage_result" with 1, 8 and 64 clients. The
// echo answers the same form with its own bytes, so the ratio is what the frame, cipher, store
// transaction and kept reply cost on top of the HTTP server.
//
// The server keeps its store in a file (SQLite in WAL mode with its default synchronous=FULL: every
// request is one transaction, and every commit syncs the log to the disk). That file is measured where
// the server keeps it, in the folder the bench runs in ("file"); beside it the same file on tmpfs, where
// a sync costs nothing ("tmpfs", /dev/shm), and a store in memory ("memory"). file against tmpfs is what
// the syncs cost, tmpfs against memory what the file itself does; the bench also times one sync of a
// small write in the file's folder, so a figure near one request per sync says the disk bounds it.
// On the team's machine (ext4 on a virtual disk, one sync about 4 ms) the file store answered 150 to 230
// requests per second at 1, 8 and 64 clients alike, near the 250 syncs a second, while tmpfs came within
// a quarter of memory: the sync of every commit bounds it, and more clients do not help because the
// commits of the one store file are made one after the other.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "bench_spread.h"
#include "net/endpoints/api_account.h"
#include "net/endpoints/api_stage.h"
#include "net/records/common_result_data.h"
#include "net/wire/common_send_data.h"
#include "net/wire/serializer.h"
#include "tools/dev_server/dev_server.h"
#include "tools/dev_server/handlers.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRequestsPerRound = 512;

enum StoreKind { FILE_STORE, TMPFS_STORE, MEMORY_STORE, STORE_KINDS };
constexpr const char* kStoreNames[STORE_KINDS] = {"file", "tmpfs", "memory"};

namespace fs = std::filesystem;

// Where each kind keeps its file; "" for none (memory, or no tmpfs on this machine).
fs::path StoreFile(StoreKind kind) {
  switch (kind) {
    case FILE_STORE:
      return fs::current_path() / "bench_dev_server.sqlite";
    case TMPFS_STORE:
      if (fs::is_directory("/dev/shm"))
        return fs::path("/dev/shm") / ("bench_dev_server_" + std::to_string(getpid()) + ".sqlite");
      return {};
    default:
      return {};
  }
}

void RemoveStore(const fs::path& file) {
  if (file.empty()) return;
  std::error_code ec;
  for (const char* end : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + end, ec);
}

struct DevPeer {
  std::unique_ptr<DevServer::Server> server;
  std::string hash;
  fs::path file;
};

struct Peers {
  DevPeer dev[STORE_KINDS];
  httplib::Server echo;
  std::thread echo_thread;
  int echo_port = 0;

  Peers() {
    Network::Wire::RegisterDefaultResolver();
    DevServer::Options options;
    options.port = 0;
    for (int k = 0; k < STORE_KINDS; ++k) {
      DevPeer& d = dev[k];
      d.file = StoreFile(static_cast<StoreKind>(k));
      if (k != MEMORY_STORE && d.file.empty()) continue;
      RemoveStore(d.file);
      DevServer::Options o = options;
      o.db_path = d.file.empty() ? ":memory:" : d.file.string();
      d.server = std::make_unique<DevServer::Server>(o);
      DevServer::RegisterAll(*d.server);
      if (!d.server->Start()) {
        std::fprintf(stderr, "dev server (%s): %s\n", kStoreNames[k], d.server->Error().c_str());
        d.server.reset();
        continue;
      }
      d.hash = SignUp(d.server->Port());
    }
    const int workers = options.workers;
    echo.new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<size_t>(workers)); };
    echo.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, "application/octet-stream");
    });
    // The same socket settings as the server's own, so that neither is measured waiting on delayed acks or
    // dropping connections from httplib's short listen queue.
    echo.set_tcp_nodelay(true);
    int listen_fd = -1;
    echo.set_socket_options([&listen_fd](socket_t sock) {
      int yes = 1;
      ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      listen_fd = sock;
    });
    echo_port = echo.bind_to_any_port("127.0.0.1");
    if (listen_fd >= 0) ::listen(listen_fd, SOMAXCONN);
    echo_thread = std::thread([this] { echo.listen_after_bind(); });
    while (!echo.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Peers() {
    echo.stop();
    echo_thread.join();
    for (DevPeer& d : dev) {
      if (d.server) d.server->Stop();
      RemoveStore(d.file);
    }
  }

  static std::string SignUp(int port) {
    Network::ApiCreate::SendData create;
    create.name = "べんち";
    Network::Api::CommonSendData frame = Network::Api::CommonSendData::Make("");
    frame.SetBody(Network::Wire::MessagePackSerializer::Serialize(create), AESManager::AESType::NORMAL);
    httplib::Client client("127.0.0.1", port);
    auto res = client.Post("/user/create", frame.FormBody(), "application/x-www-form-urlencoded");
    if (!res) return "";
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(res->body.data()),
                                         res->body.size());
    auto envelope = Network::Wire::MessagePackSerializer::Deserialize<Network::Api::CommonResultData>(bytes);
    if (!envelope.value || !envelope.value->body) return "";
    std::vector<uint8_t> plain;
    AESManager::DecryptRJ256(frame.iv, *envelope.value->body, AESManager::AESType::NORMAL, plain);
    auto r = Network::Wire::MessagePackSerializer::Deserialize<Network::ApiCreate::ResultData>(plain);
    return r.value && r.value->hash ? *r.value->hash : "";
  }
};

Peers& Shared() {
  static Peers peers;
  return peers;
}

enum class Call { LOGIN, STAGE_RESULT };

// A fresh request of the game (new iv and date), as its form.
std::string Form(Call call, const std::string& hash) {
  Network::Api::CommonSendData frame = Network::Api::CommonSendData::Make(hash);
  std::vector<uint8_t> record;
  if (call == Call::LOGIN) {
    Network::ApiLogin::SendData s;
    s.resver = "1";
    s.pkgver = "1.0";
    s.os = "Android";
    s.idfa = "";
    record = Network::Wire::MessagePackSerializer::Serialize(s);
  } else {
    Network::ApiStageResult::SendData s;
    s.stage_id = 1;
    s.score = 123456;
    s.gold = 12;
    s.time = 61;
    s.is_clear = true;
    record = Network::Wire::MessagePackSerializer::Serialize(s);
  }
  frame.SetBody(record, AESManager::AESType::NORMAL);
  return frame.FormBody();
}

struct Round {
  double seconds = 0;
  std::vector<double> latencies_us;
  int failures = 0;
};

bool Refused(const std::string& body) {
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  auto envelope = Network::Wire::MessagePackSerializer::Deserialize<Network::Api::CommonResultData>(bytes);
  return !envelope.value || envelope.value->result != 0;
}

// `clients` threads with a kept connection each post their share of one round's requests.
Round Drive(int port, const std::string& path, int clients, Call call, const std::string& hash, bool echo) {
  const int each = std::max(1, kRequestsPerRound / clients);
  std::vector<std::vector<std::string>> forms(clients);
  for (auto& f : forms) {
    for (int i = 0; i < each; ++i) f.push_back(Form(call, hash));  // made before the clock starts
  }
  Round round;
  std::mutex mutex;
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);  // as libcurl does
      std::vector<double> mine;
      int failed = 0;
      for (const std::string& form : forms[c]) {
        const auto t0 = Clock::now();
        auto res = client.Post(path.c_str(), form, "application/x-www-form-urlencoded");
        mine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        // An envelope that refuses the request (a busy store, a bad frame) is a failure too.
        if (!res || res->status != 200 || (!echo && Refused(res->body))) ++failed;
      }
      std::lock_guard lock(mutex);
      round.latencies_us.insert(round.latencies_us.end(), mine.begin(), mine.end());
      round.failures += failed;
    });
  }
  for (auto& t : threads) t.join();
  round.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return round;
}

void Measure(benchmark::State& state, bool echo, Call call) {
  Peers& peers = Shared();
  const int clients = static_cast<int>(state.range(0));
  const int store = echo ? MEMORY_STORE : static_cast<int>(state.range(1));
  const DevPeer& dev = peers.dev[store];
  if (!echo && !dev.server) {
    state.SkipWithError("no such store on this machine");
    return;
  }
  const int port = echo ? peers.echo_port : dev.server->Port();
  const std::string path = echo ? "/echo" : (call == Call::LOGIN ? "/user/login" : "/game/stage_result");
  std::vector<double> all;
  double seconds = 0;
  int failures = 0;
  for (auto _ : state) {
    Round r = Drive(port, path, clients, call, dev.hash, echo);
    state.SetIterationTime(r.seconds);
    seconds += r.seconds;
    failures += r.failures;
    all.insert(all.end(), r.latencies_us.begin(), r.latencies_us.end());
  }
  std::sort(all.begin(), all.end());
  state.counters["req_per_s"] = seconds > 0 ? static_cast<double>(all.size()) / seconds : 0;
  state.counters["p99_us"] = all.empty() ? 0 : all[std::min(all.size() - 1, all.size() * 99 / 100)];
  state.counters["failures"] = failures;
  if (!echo) state.SetLabel(kStoreNames[store]);
}

// One small write and its sync in `folder`, as a commit of the store does: the median of 64.
double SyncMicros(const fs::path& folder) {
  const fs::path file = folder / ("bench_dev_server_sync_" + std::to_string(getpid()));
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return 0;
  std::vector<double> us;
  const char page[4096] = {};
  for (int i = 0; i < 64; ++i) {
    const auto t0 = Clock::now();
    if (::pwrite(fd, page, sizeof page, static_cast<off_t>(i) * static_cast<off_t>(sizeof page)) !=
            static_cast<ssize_t>(sizeof page) ||
        ::fsync(fd) != 0)
      break;
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  ::close(fd);
  std::error_code ec;
  fs::remove(file, ec);
  if (us.empty()) return 0;
  std::sort(us.begin(), us.end());
  return us[us.size() / 2];
}

void BM_DevServerLogin(benchmark::State& state) {
  Measure(state, false, Call::LOGIN);
}
void BM_DevServerStageResult(benchmark::State& state) {
  Measure(state, false, Call::STAGE_RESULT);
}
void BM_HttplibEcho(benchmark::State& state) {
  Measure(state, true, Call::STAGE_RESULT);
}

// Clients, then the store: 0 file, 1 tmpfs, 2 memory.
void StoreArgs(benchmark::internal::Benchmark* b) {
  for (const int clients : {1, 8, 64}) {
    for (int store = 0; store < STORE_KINDS; ++store) b->Args({clients, store});
  }
}

// One round per repetition, so the rounds of the server and of the echo interleave.
BENCHMARK(BM_HttplibEcho)
    ->Arg(1)
    ->Arg(8)
    ->Arg(64)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Apply(Bench::WithSpread);
BENCHMARK(BM_DevServerLogin)
    ->Apply(StoreArgs)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Apply(Bench::WithSpread);
BENCHMARK(BM_DevServerStageResult)
    ->Apply(StoreArgs)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Apply(Bench::WithSpread);

}  // namespace

int main(int argc, char** argv) {
  Bench::Initialize(&argc, argv, 3);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const Bench::Figures f = Bench::RunFigures();
  std::printf("\nmedian (min-max) of %d rounds of %d requests, interleaved, %s; failures are summed\n",
              f.Repetitions(), kRequestsPerRound, Bench::Load().c_str());
  std::printf(
      "clients  call          store   req/s                 p99 us                  echo req/s"
      "            req/s ratio to echo   failures\n");
  const char* functions[] = {"BM_DevServerLogin", "BM_DevServerStageResult"};
  const char* calls[] = {"login", "stage_result"};
  for (const int clients : {1, 8, 64}) {
    const std::string echo_name = "BM_HttplibEcho/" + std::to_string(clients);
    const Bench::Figure echo = f.Get(echo_name, "req_per_s");
    for (int c = 0; c < 2; ++c) {
      for (int store = 0; store < STORE_KINDS; ++store) {
        const std::string name =
            std::string(functions[c]) + "/" + std::to_string(clients) + "/" + std::to_string(store);
        const Bench::Figure rps = f.Get(name, "req_per_s");
        if (!rps.Valid() || !echo.Valid()) continue;
        const Bench::Figure failed = f.Get(name, "failures");
        std::printf("%7d  %-12s  %-6s  %-20s  %-22s  %-20s  %-18s  %.0f-%.0f per round\n", clients, calls[c],
                    kStoreNames[store], rps.Show("%.0f").c_str(), f.Get(name, "p99_us").Show("%.0f").c_str(),
                    echo.Show("%.0f").c_str(), Bench::RatioOf(rps, echo).c_str(), failed.min, failed.max);
      }
    }
  }
  const double sync_us = SyncMicros(fs::current_path());
  if (sync_us > 0) {
    std::printf(
        "\none write and sync in %s: median %.0f us, so at most %.0f commits per second one after the "
        "other\n",
        fs::current_path().c_str(), sync_us, 1e6 / sync_us);
  }
  return 0;
}
