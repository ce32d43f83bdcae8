/*
 * Checks web requests end to end against small HTTP servers on the loopback address and against
 * local files. Each server answers from its own thread, and requests progress in the background,
 * but a request becomes done and its handler runs only when the main thread calls
 * DeliverCompleted. The tests therefore start a request, pump deliveries until it is done or a
 * deadline passes, and then look at its text, error and response code. The count of requests in
 * flight is shared by all tests, so each one drains it before the next begins.
 */
#include "platform/io/web.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/io/log.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::WebRequest;
using namespace std::chrono_literals;

// A one-thread HTTP server on 127.0.0.1: answers each request with a fixed response, or, when silent,
// accepts and never answers.
class TinyServer {
 public:
  explicit TinyServer(std::string response, bool silent = false)
      : response_(std::move(response)), silent_(silent) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which lets the system pick a free one; getsockname reads it back below,
    // so servers can run side by side without clashing.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0) {
      throw std::runtime_error("cannot listen");
    }
    socklen_t size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    // Started last, because Serve uses the listener at once. A client may connect even before the
    // thread runs, since the listening socket already queues connections.
    thread_ = std::thread([this] { Serve(); });
  }
  ~TinyServer() {
    // The order matters: the thread has to be stopped and joined before the sockets it uses are
    // closed and before held_ is read here without a lock.
    stop_ = true;
    thread_.join();
    for (int fd : held_) close(fd);
    close(listener_);
  }
  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The wait ends after 20 ms at the latest, so a stop request is noticed soon; a blocking
      // accept would leave the destructor stuck in join.
      if (poll(&p, 1, 20) <= 0) continue;
      int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      if (silent_) {
        // The connection is kept open on purpose: closing it would tell the client that the answer
        // had ended, and it would not have to time out.
        held_.push_back(fd);
        continue;
      }
      std::string request;
      char buffer[1024];
      // Reads up to the blank line that ends the headers. The search covers everything received so
      // far, so a terminator split across two reads is still found.
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      if (write(fd, response_.data(), response_.size()) < 0) {
        // The client gave up; nothing to report.
      }
      // Closing also marks the end of the body for a response that declares no length.
      close(fd);
    }
  }

  std::string response_;
  bool silent_;
  int listener_ = -1;
  int port_ = 0;
  // Atomic because the destructor sets it while the server thread is reading it.
  std::atomic<bool> stop_{false};
  std::vector<int> held_;
  std::thread thread_;
};

std::string Http(int status, const std::string& reason, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Runs the main thread's side of the frame loop until the request is done.
void PumpUntilDone(const WebRequest& request, std::chrono::milliseconds limit = 5000ms) {
  // Returns at the deadline as well as on completion, so callers still have to check isDone.
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
    WebRequest::DeliverCompleted();
    std::this_thread::sleep_for(2ms);
  }
}

class WebTest : public ::testing::Test {
 protected:
  // The failures provoked here are expected, so the log is kept off stderr until TearDown.
  void SetUp() override { platform::LogQuietStderr(true); }
  void TearDown() override {
    auto deadline = std::chrono::steady_clock::now() + 5s;
    // A request left over from one test would otherwise be counted in the next, where an exact
    // number in flight is expected.
    while (WebRequest::InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
      WebRequest::DeliverCompleted();
      std::this_thread::sleep_for(2ms);
    }
    platform::LogQuietStderr(false);
  }
};

TEST_F(WebTest, GetDeliversTheBodyOnTheMainThread) {
  TinyServer server(Http(200, "OK", "xx1700000000000"));
  auto request = WebRequest::Get(server.Url("/cgi-bin/gts/time5a.pr?a=2"), 5.0f);
  int calls = 0;
  std::thread::id caller;
  request->OnComplete([&](WebRequest& r) {
    ++calls;
    caller = std::this_thread::get_id();
    EXPECT_TRUE(r.isDone());
  });
  // A request counts as in flight until it is delivered, however fast the server has answered.
  EXPECT_EQ(WebRequest::InFlight(), 1);
  PumpUntilDone(*request);
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->text(), "xx1700000000000");
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(caller, std::this_thread::get_id());
  EXPECT_EQ(WebRequest::InFlight(), 0);
  // A further delivery must not run the handler a second time.
  WebRequest::DeliverCompleted();
  EXPECT_EQ(calls, 1);
}

TEST_F(WebTest, FailuresCompleteWithAnErrorAndNoText) {
  TinyServer missing(Http(404, "Not Found", "no such page"));
  // The redirect points to a different address; a client that followed it would not report the 302
  // checked at the end.
  TinyServer moved("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n");
  // A port that was just free: nothing listens there, so the connection is refused.
  int refused_port;
  {
    // Binding to port zero and closing the socket again yields a port number with no listener
    // behind it.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    refused_port = ntohs(address.sin_port);
    close(fd);
  }
  auto not_found = WebRequest::Get(missing.Url(), 5.0f);
  auto refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(refused_port) + "/", 5.0f);
  // An unsupported scheme still gives a request object that completes with an error, so callers
  // handle it like any other failure.
  auto unsupported = WebRequest::Get("ftp://127.0.0.1/file", 5.0f);
  auto redirect = WebRequest::Get(moved.Url(), 5.0f);
  // All four are already under way, so pumping for one can deliver the others too.
  for (auto* request : {&not_found, &refused, &unsupported, &redirect}) PumpUntilDone(**request);

  EXPECT_EQ(not_found->responseCode(), 404);
  for (auto* request : {&not_found, &refused, &unsupported}) {
    SCOPED_TRACE((*request)->url());
    ASSERT_TRUE((*request)->isDone());
    EXPECT_NE((*request)->error(), "");
    EXPECT_EQ((*request)->text(), "");
  }
  // Redirects are not followed: the answer is the redirect itself.
  ASSERT_TRUE(redirect->isDone());
  EXPECT_EQ(redirect->responseCode(), 302);
}

// Only a 200 is read, and never past the request's byte limit, whether the length is declared or not.
TEST_F(WebTest, OnlyAWholeOkBodyWithinTheLimitIsText) {
  const std::string big(5000, '7');
  // The chunk size is hexadecimal: 1388 is 4096 + 768 + 128 + 8 = 5000, the length of the body.
  const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                              "1388\r\n" + big + "\r\n0\r\n\r\n";
  // With no length and no chunks, the limit can only be enforced by counting bytes as they arrive.
  const std::string unannounced = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big;
  struct Case {
    const char* name;
    std::string response;
    // The limit is inclusive: five bytes pass with a limit of 5.
    std::size_t limit;
    const char* text;  // nullptr: no text, an error
    bool tooLarge;
  } cases[] = {
      {"ok", Http(200, "OK", "t=1700000000000"), 4096, "t=1700000000000", false},
      {"ok at the limit", Http(200, "OK", "12345"), 5, "12345", false},
      {"declared past the limit", Http(200, "OK", big), 4096, nullptr, true},
      {"chunked past the limit", chunked, 4096, nullptr, true},
      {"unannounced past the limit", unannounced, 4096, nullptr, true},
      {"a big body within its limit", Http(200, "OK", big), 8192, "", false},
      {"redirect with a body", "HTTP/1.1 301 Moved\r\nLocation: /x\r\nContent-Length: 15\r\n\r\nt=1700000000000",
       4096, nullptr, false},
      {"non-authoritative", Http(203, "Non-Authoritative Information", "t=1700000000000"), 4096, nullptr, false},
      {"no content", Http(204, "No Content", ""), 4096, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the request, so the server outlives it in each round.
    TinyServer server(c.response);
    platform::WebLimits limits;
    limits.timeoutSeconds = 5;
    limits.maxBytes = c.limit;
    auto request = WebRequest::Get(server.Url(), limits);
    PumpUntilDone(*request);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->tooLarge(), c.tooLarge);
    if (c.text) {
      EXPECT_EQ(request->error(), "");
      // An empty expected text in the table stands for the big body, which is too long to write
      // out there.
      EXPECT_EQ(request->text(), *c.text ? std::string(c.text) : big);
    } else {
      EXPECT_NE(request->error(), "");
      EXPECT_EQ(request->text(), "");
    }
  }
}

TEST_F(WebTest, SilentServerTimesOutWithoutHoldingUpOthers) {
  TinyServer silent("", /*silent=*/true);
  TinyServer quick(Http(200, "OK", "fast"));
  auto start = std::chrono::steady_clock::now();
  // The slow request starts first, so if requests were handled one after another, the fast one
  // would have to wait for it.
  auto slow = WebRequest::Get(silent.Url(), 0.5f);
  auto fast = WebRequest::Get(quick.Url(), 5.0f);
  PumpUntilDone(*fast);
  ASSERT_TRUE(fast->isDone());
  EXPECT_EQ(fast->text(), "fast");
  EXPECT_FALSE(slow->isDone()) << "the quick answer must not wait for the silent server";
  PumpUntilDone(*slow);
  auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(slow->isDone());
  EXPECT_NE(slow->error(), "");
  EXPECT_EQ(slow->text(), "");
  // The lower bound shows that the request really waited for its half second, with 50 ms of slack
  // for timing; the upper one shows that the timeout ended it.
  EXPECT_GE(took, 450ms);
  EXPECT_LT(took, 3s);
}

TEST_F(WebTest, FileUrlsAreReadAndCompleteOnlyWhenDelivered) {
  testing_support::TempDir dir("web");
  // The bytes include a carriage return, a line feed and a non-ASCII value, which have to come
  // back unchanged.
  std::string path = dir.Write("BodyPng/BodyPng1.jpg", std::string("\x89PNG\r\n\x1a\n", 8) + "pixels");
  auto request = WebRequest::Get("file://" + path);
  auto missing = WebRequest::Get("file://" + dir.File("none.jpg"));
  // Leaves the background work time to finish, so a request that completed by itself would be
  // caught by the next check.
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(request->isDone()) << "only the main thread's delivery completes a request";
  PumpUntilDone(*request);
  PumpUntilDone(*missing);
  EXPECT_EQ(request->text(), std::string("\x89PNG\r\n\x1a\n", 8) + "pixels");
  EXPECT_EQ(request->error(), "");
  EXPECT_NE(missing->error(), "");
  EXPECT_EQ(missing->text(), "");

  // A handler set after completion still runs, once, at once.
  int calls = 0;
  request->OnComplete([&](WebRequest&) { ++calls; });
  EXPECT_EQ(calls, 1);
}

}  // namespace
