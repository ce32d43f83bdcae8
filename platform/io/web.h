// HTTP GET through libcurl on a worker thread; completion is delivered on the main thread.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform {

// One request. A routine can co_await it (see routines.h); code can also poll isDone().
class WebRequest {
 public:
  // Starts a GET of url ("http://", "https://" or "file://"). timeout in seconds (connect and total);
  // a failure, an HTTP error status or a timeout completes with an error text and empty text.
  static std::shared_ptr<WebRequest> Get(const std::string& url, float timeout_seconds = 10.0f);

  bool isDone() const { return done_; }
  // Empty when the request succeeded.
  const std::string& error() const { return error_; }
  // Response body; empty on error.
  const std::string& text() const { return text_; }
  long responseCode() const { return code_; }
  const std::string& url() const { return url_; }
  // The reply's Date header, "" when there was none (read where the browser fetches; the browser's time
  // source is the page server's clock).
  const std::string& dateHeader() const { return date_; }
  // Called once on the main thread when the request completes (at once if it already has).
  void OnComplete(std::function<void(WebRequest&)> callback);

  // Delivers finished requests; the frame loop calls this once per frame. Returns how many completed.
  static int DeliverCompleted();
  // Requests asked and not yet delivered by DeliverCompleted() (tests pump delivery until it is 0).
  static int InFlight();

  // Internal: the worker finishing a request.
  void Finish(std::string text, std::string error, long code);
  void SetDateHeader(std::string date) { date_ = std::move(date); }

 private:
  std::string url_;
  std::string text_;
  std::string error_;
  std::string date_;
  long code_ = 0;
  bool done_ = false;
  std::function<void(WebRequest&)> callback_;
};

}  // namespace platform
