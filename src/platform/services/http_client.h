#pragma once

// HTTP POST of form fields, for bug reports. Requests run one after another
// on a worker thread; their callbacks come back through the main-thread
// queue, so they run between frames like every other event, guarded.
//
// Only https is used, with certificate checks. Plain http is allowed only to
// 127.0.0.1 or localhost, and only when the tests switch it on. Redirects are
// not followed.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
public:
    using CompleteFn = std::function<void(int status, std::string body)>;
    using FailureFn = std::function<void(std::string reason)>;

    static constexpr long kDefaultTimeoutMs = 30000;
    // A longer answer fails the request rather than filling memory.
    static constexpr size_t kMaxResponseBytes = size_t{1} << 20;

    // Shuts down (see shutdown()) and restores the default settings.
    static void reset();

    // Posts `fields` form-encoded to `url`. Exactly one callback follows, on
    // the main thread and never inside post() itself: onComplete for an
    // answer with a 2xx status; onFailure for a refused URL, a failed
    // connection or TLS check, a timeout, an answer too long, or any other
    // status (a 3xx, 4xx or 5xx answer means the report was not taken).
    static void post(const std::string& url, const FormFields& fields, CompleteFn onComplete,
                     FailureFn onFailure);

    // Whether post() would send to `url`; if not, why.
    static bool isAllowedUrl(std::string_view url, std::string* reason = nullptr);

    // application/x-www-form-urlencoded: name=value pairs joined by '&',
    // letters, digits and "*-._" kept, a space as '+', every other byte as
    // %XX.
    static std::string formEncode(const FormFields& fields);

    // Tests: let http:// reach 127.0.0.1 and localhost.
    static void setAllowInsecureLocalhost(bool allow);
    // Tests: trust the certificate authorities in this PEM file in place of
    // the system's (empty: the system's). Certificates are still checked.
    static void setCaFile(std::string path);
    // The whole request's time limit, for requests posted from now on.
    static void setTimeoutMs(long ms);

    // Blocks until no request is queued or running (their callbacks are then
    // posted), or until `timeout`. True when idle.
    static bool waitForIdle(std::chrono::milliseconds timeout = std::chrono::seconds(60));

    // Cancels the request in flight, drops the queued ones and joins the
    // worker thread. The callbacks of requests cut short are not delivered.
    // Runs by itself at exit; post() afterwards starts a new worker.
    static void shutdown();
};

}  // namespace platform
