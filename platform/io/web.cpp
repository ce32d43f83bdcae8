/*
 * On the desktop, Get wraps a request in a Transfer and queues it for the worker thread; the
 * worker runs it in libcurl and queues a Completion; DeliverCompleted, on the main thread, passes
 * that to Finish, which runs the callback. Both queues sit under the worker's one mutex. The
 * worker passes the request pointer along but never writes to the request, so its fields need no
 * lock. OnComplete, Finish and the address helpers serve the browser build as well.
 */
#include "platform/io/web.h"

// The browser build fetches with the page's own fetch() (web_browser.cpp); what follows up to the
// address helpers is the desktop's libcurl worker.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/io/log.h"
#include "platform/io/wake.h"

namespace platform {
#ifndef __EMSCRIPTEN__
namespace {

struct Completion {
  std::shared_ptr<WebRequest> request;
  std::string text;
  std::string error;
  long code = 0;
  bool tooLarge = false;
};

// One transfer owned by the worker while it runs.
struct Transfer {
  std::shared_ptr<WebRequest> request;
  std::string url;
  long timeout_ms = 0;
  long connect_timeout_ms = 0;
  std::size_t max_bytes = 0;
  CURL* easy = nullptr;
  std::string body;
  bool too_large = false;
  bool out_of_memory = false;
  char error[CURL_ERROR_SIZE] = {};
};

// Called from inside libcurl, which is C: nothing may be thrown through it. Returning less than it was
// given ends the transfer with a write error.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) noexcept {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // Compares with the room left, which cannot wrap around: with a limit of 1000 and 900 bytes
  // held, a chunk of 100 fits and one of 101 ends the transfer. The inner min keeps the
  // subtraction from going below zero.
  if (n > transfer->max_bytes - std::min(transfer->max_bytes, transfer->body.size())) {
    transfer->too_large = true;
    return 0;
  }
  try {
    transfer->body.append(data, n);
  } catch (...) {
    transfer->out_of_memory = true;
    return 0;
  }
  return n;
}

bool IsHttp(const std::string& url) {
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// One worker thread drives every transfer through a curl multi handle, so a slow server never holds up
// the others. Completions wait in a queue for the main thread.
class Worker {
 public:
  static Worker& Get() {
    static Worker worker;
    return worker;
  }

  void Start(std::unique_ptr<Transfer> transfer) {
    {
      std::lock_guard lock(mutex_);
      // The thread starts with the first request; a run that asks for nothing never creates it.
      if (!thread_.joinable()) Launch();
      incoming_.push_back(std::move(transfer));
    }
    // Ends the worker's poll early; otherwise a new transfer could wait up to a second to be
    // picked up.
    if (multi_) curl_multi_wakeup(multi_);
  }

  std::vector<Completion> TakeCompleted() {
    // The lock covers only the move out of the queue. Callbacks run later without it, so they may
    // start new requests, which take the same mutex.
    std::lock_guard lock(mutex_);
    std::vector<Completion> done(std::make_move_iterator(completed_.begin()),
                                 std::make_move_iterator(completed_.end()));
    completed_.clear();
    return done;
  }

  ~Worker() {
    // The order matters: set the flag, wake the poll so the thread sees it, join, and only then
    // free the multi handle the thread was using. Transfers still running are dropped without a
    // Completion.
    stop_ = true;
    if (multi_) curl_multi_wakeup(multi_);
    if (thread_.joinable()) thread_.join();
    if (multi_) curl_multi_cleanup(multi_);
  }

 private:
  void Launch() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
  }

  void Run() {
    // Held by pointer because libcurl keeps raw addresses of each Transfer and its error buffer;
    // these must not move when the vector grows or shrinks.
    std::vector<std::unique_ptr<Transfer>> running;
    while (!stop_) {
      AddIncoming(running);
      int still_running = 0;
      curl_multi_perform(multi_, &still_running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Both values are copied as arguments, because the message is no longer valid once Finish
        // removes its handle.
        Finish(running, msg->easy_handle, msg->data.result);
      }
      // Sleeps until a socket is ready, a wakeup comes or 1000 ms pass. A wakeup sent while the
      // thread is busy elsewhere in the loop ends the next poll at once, so it is not lost.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& transfer : running) {
      curl_multi_remove_handle(multi_, transfer->easy);
      curl_easy_cleanup(transfer->easy);
    }
  }

  void AddIncoming(std::vector<std::unique_ptr<Transfer>>& running) {
    std::deque<std::unique_ptr<Transfer>> fresh;
    {
      std::lock_guard lock(mutex_);
      // Swapped out so that the handles are set up without holding the mutex; Complete takes that
      // mutex too and would deadlock under it.
      fresh.swap(incoming_);
    }
    for (auto& transfer : fresh) {
      CURL* easy = curl_easy_init();
      if (!easy) {
        Complete({transfer->request, "", "cannot start the request", 0});
        continue;
      }
      transfer->easy = easy;
      curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
      // Redirects are not followed; the 3xx status reaches Finish and fails there.
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
      curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
      // Keeps libcurl from using signals for timeouts, which do not work well with several
      // threads.
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, transfer->connect_timeout_ms);
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer->timeout_ms);
      // A declared length past the limit ends the request before its body comes.
      curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->max_bytes));
      curl_easy_setopt(easy, CURLOPT_USERAGENT, "Lumoria/" LUMORIA_VERSION);
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
      curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
      curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
      if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        Complete({transfer->request, "", "cannot start the request", 0});
        continue;
      }
      running.push_back(std::move(transfer));
    }
  }

  void Finish(std::vector<std::unique_ptr<Transfer>>& running, CURL* easy, CURLcode result) {
    for (auto it = running.begin(); it != running.end(); ++it) {
      Transfer& t = **it;
      if (t.easy != easy) continue;
      long code = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
      // The flags set by OnBody are tested before the result, since libcurl reports both cases as
      // a plain write error.
      const bool tooLarge = t.too_large || result == CURLE_FILESIZE_EXCEEDED;
      if (tooLarge) {
        Complete({t.request, "", "the reply is larger than " + std::to_string(t.max_bytes) + " bytes", code, true});
      } else if (t.out_of_memory) {
        Complete({t.request, "", "no memory for the reply", code});
      } else if (result != CURLE_OK) {
        // The buffer holds the more detailed message, but libcurl may leave it empty.
        std::string error = t.error[0] ? t.error : curl_easy_strerror(result);
        Complete({t.request, "", std::move(error), code});
      } else if (IsHttp(t.url) && code != 200) {
        // A redirect's page or a proxy's 203 is not what was asked for.
        Complete({t.request, "", "the server answered with status " + std::to_string(code), code});
      } else {
        Complete({t.request, std::move(t.body), "", code});
      }
      curl_multi_remove_handle(multi_, easy);
      curl_easy_cleanup(easy);
      // Frees the Transfer, so it comes after the handle that points into it is gone. The iterator
      // is invalid now, hence the return.
      running.erase(it);
      return;
    }
  }

  void Complete(Completion completion) {
    {
      std::lock_guard lock(mutex_);
      completed_.push_back(std::move(completion));
    }
    // A resting frame loop delivers it now.
    WakeMainLoop();
  }

  std::mutex mutex_;
  std::deque<std::unique_ptr<Transfer>> incoming_;
  std::deque<Completion> completed_;
  std::atomic<bool> stop_{false};
  CURLM* multi_ = nullptr;
  std::thread thread_;
};

}  // namespace
#endif

std::string PercentEncode(std::string_view text, std::string_view keep) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Read as unsigned so that bytes above 127 give table indexes from 0 to 15: 0xE9 becomes %E9. A
  // zero byte is encoded even when keep holds one.
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || (c && keep.find(char(c)) != std::string_view::npos);
    if (plain) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string FileUrl(const std::string& absolutePath) {
  return "file://" + PercentEncode(absolutePath, "/");
}

#ifndef __EMSCRIPTEN__
namespace {

// Asked and not yet delivered; main thread only.
int in_flight = 0;

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, float timeout_seconds) {
  WebLimits limits;
  limits.timeoutSeconds = timeout_seconds;
  return Get(url, limits);
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const WebLimits& limits) {
  auto request = std::make_shared<WebRequest>();
  request->url_ = url;
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->url = url;
  // curl reads 0 as "no limit"; a request without a limit could hang its routine forever.
  float timeout = limits.timeoutSeconds, connect = limits.connectTimeoutSeconds;
  // Written as a negated comparison so that NaN also falls back to 10 s.
  if (!(timeout > 0.0f) || !std::isfinite(timeout)) timeout = 10.0f;
  if (!(connect > 0.0f) || !std::isfinite(connect) || connect > timeout) connect = timeout;
  // At least 1 ms, because a tiny timeout such as 0.0002 s would round to 0. A 3 s timeout with
  // the default 5 s connect limit gives 3000 for both.
  transfer->timeout_ms = std::max(1L, std::lround(timeout * 1000.0f));
  transfer->connect_timeout_ms = std::max(1L, std::lround(connect * 1000.0f));
  transfer->max_bytes = limits.maxBytes;
  ++in_flight;
  Worker::Get().Start(std::move(transfer));
  return request;
}
#endif

void WebRequest::OnComplete(std::function<void(WebRequest&)> callback) {
  // An exception from this immediate call reaches the caller, unlike one thrown during delivery.
  if (done_) {
    if (callback) callback(*this);
    return;
  }
  // One callback is held; setting another before completion replaces it.
  callback_ = std::move(callback);
}

#ifndef __EMSCRIPTEN__
int WebRequest::DeliverCompleted() {
  std::vector<Completion> done = Worker::Get().TakeCompleted();
  for (Completion& c : done) {
    // Counted down before the callback runs, so InFlight no longer includes this request when the
    // handler asks.
    --in_flight;
    if (!c.error.empty()) LogWarning() << "GET " << c.request->url() << " failed: " << c.error;
    c.request->Finish(std::move(c.text), std::move(c.error), c.code, c.tooLarge);
  }
  return static_cast<int>(done.size());
}

int WebRequest::InFlight() {
  return in_flight;
}
#endif

void WebRequest::Finish(std::string text, std::string error, long code, bool tooLarge) {
  tooLarge_ = tooLarge;
  text_ = error.empty() ? std::move(text) : std::string();
  error_ = std::move(error);
  code_ = code;
  done_ = true;
  if (!callback_) return;
  // Moved out first so that whatever the callback captured is released after this one call, even a
  // pointer to the request itself. The member is then cleared, since a moved-from function has no
  // specified state.
  auto callback = std::move(callback_);
  callback_ = nullptr;
  // A throwing handler ends itself, not the delivery of the other requests.
  try {
    callback(*this);
  } catch (const std::exception& e) {
    LogError() << "completion handler of GET " << url_ << " failed: " << e.what();
  } catch (...) {
    LogError() << "completion handler of GET " << url_ << " failed";
  }
}

}  // namespace platform
