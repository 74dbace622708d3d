// The development server beside a plain cpp-httplib echo on the same machine: requests per second and
// the 99th-percentile round trip of "user/login" and "game/stage_result" with 1, 8 and 64 clients. The
// echo answers the same form with its own bytes, so the ratio is what the frame, cipher, store
// transaction and kept reply cost on top of the HTTP server.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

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

struct Peers {
  std::unique_ptr<DevServer::Server> dev;
  httplib::Server echo;
  std::thread echo_thread;
  int echo_port = 0;
  std::string hash;

  Peers() {
    Network::Wire::RegisterDefaultResolver();
    DevServer::Options options;
    options.port = 0;
    dev = std::make_unique<DevServer::Server>(options);
    DevServer::RegisterAll(*dev);
    if (!dev->Start()) std::fprintf(stderr, "dev server: %s\n", dev->Error().c_str());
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
    hash = SignUp();
  }
  ~Peers() {
    echo.stop();
    echo_thread.join();
    dev->Stop();
  }

  std::string SignUp() {
    Network::ApiCreate::SendData create;
    create.name = "べんち";
    Network::Api::CommonSendData frame = Network::Api::CommonSendData::Make("");
    frame.SetBody(Network::Wire::MessagePackSerializer::Serialize(create), AESManager::AESType::NORMAL);
    httplib::Client client("127.0.0.1", dev->Port());
    auto res = client.Post("/user/create", frame.FormBody(), "application/x-www-form-urlencoded");
    if (!res) return "";
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(res->body.data()), res->body.size());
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

// `clients` threads with a kept connection each post their share of one round's requests.
Round Drive(int port, const std::string& path, int clients, Call call, const std::string& hash) {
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
        if (!res || res->status != 200) ++failed;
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

struct Figure {
  double rps = 0, p99_us = 0;
};
std::map<std::pair<std::string, int>, Figure> g_figures;

void Measure(benchmark::State& state, const std::string& name, bool echo, Call call) {
  Peers& peers = Shared();
  const int clients = static_cast<int>(state.range(0));
  const int port = echo ? peers.echo_port : peers.dev->Port();
  const std::string path = echo ? "/echo" : (call == Call::LOGIN ? "/user/login" : "/game/stage_result");
  std::vector<double> all;
  double seconds = 0;
  int failures = 0;
  for (auto _ : state) {
    Round r = Drive(port, path, clients, call, peers.hash);
    state.SetIterationTime(r.seconds);
    seconds += r.seconds;
    failures += r.failures;
    all.insert(all.end(), r.latencies_us.begin(), r.latencies_us.end());
  }
  std::sort(all.begin(), all.end());
  Figure f;
  f.rps = seconds > 0 ? static_cast<double>(all.size()) / seconds : 0;
  f.p99_us = all.empty() ? 0 : all[std::min(all.size() - 1, all.size() * 99 / 100)];
  state.counters["req_per_s"] = f.rps;
  state.counters["p99_us"] = f.p99_us;
  state.counters["failures"] = failures;
  g_figures[{name, clients}] = f;
}

void BM_DevServerLogin(benchmark::State& state) { Measure(state, "login", false, Call::LOGIN); }
void BM_DevServerStageResult(benchmark::State& state) { Measure(state, "stage_result", false, Call::STAGE_RESULT); }
void BM_HttplibEcho(benchmark::State& state) { Measure(state, "echo", true, Call::STAGE_RESULT); }

BENCHMARK(BM_HttplibEcho)->Arg(1)->Arg(8)->Arg(64)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DevServerLogin)->Arg(1)->Arg(8)->Arg(64)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DevServerStageResult)
    ->Arg(1)
    ->Arg(8)
    ->Arg(64)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nclients  call          req/s     p99 us   echo req/s  echo p99 us  req/s ratio to echo\n");
  for (const int clients : {1, 8, 64}) {
    const auto echo = g_figures.find({"echo", clients});
    for (const char* call : {"login", "stage_result"}) {
      const auto it = g_figures.find({call, clients});
      if (it == g_figures.end() || echo == g_figures.end()) continue;
      std::printf("%7d  %-12s %8.0f %10.0f %12.0f %12.0f %10.2f\n", clients, call, it->second.rps, it->second.p99_us,
                  echo->second.rps, echo->second.p99_us, echo->second.rps > 0 ? it->second.rps / echo->second.rps : 0);
    }
  }
  benchmark::Shutdown();
  return 0;
}
