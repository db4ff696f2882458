#include "platform/services/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/display/dispatch.h"
#include "platform/services/reset_registry.h"
#include "platform/services/text_util.h"

namespace platform {

namespace {

struct Request {
    std::string url;
    std::string body;
    bool allowHttp = false;
    std::string caFile;
    long timeoutMs = HttpClient::kDefaultTimeoutMs;
    HttpClient::CompleteFn onComplete;
    HttpClient::FailureFn onFailure;
};

struct Settings {
    bool allowInsecureLocalhost = false;
    std::string caFile;
    long timeoutMs = HttpClient::kDefaultTimeoutMs;
};

Settings& settings() {
    static Settings s;
    return s;
}

class Worker {
public:
    // Statics end in reverse order of construction: touching the main-thread
    // queue first makes it outlive this worker.
    Worker() {
        postToMainThread([] {});
    }
    ~Worker() { stop(); }

    void enqueue(Request r) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(r));
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        wake_.notify_one();
    }

    bool waitForIdle(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, timeout, [&] { return queue_.empty() && !busy_; });
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
            if (multi_) curl_multi_wakeup(multi_);
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
        std::lock_guard lock(mutex_);
        stopping_ = false;
        busy_ = false;
        idle_.notify_all();
    }

private:
    void run();
    void perform(CURLM* multi, Request& r);
    // Posts a callback unless shutting down, so nothing reaches the main
    // thread's queue after shutdown began (at exit it may be gone).
    void deliver(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        if (!stopping_) postToMainThread(std::move(fn));
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Request> queue_;
    bool busy_ = false;
    std::atomic<bool> stopping_ = false;
    CURLM* multi_ = nullptr;  // only for curl_multi_wakeup from stop()
    std::thread thread_;
};

Worker& worker() {
    static Worker w;
    return w;
}

void Worker::run() {
    CURLM* multi = curl_multi_init();
    {
        std::lock_guard lock(mutex_);
        multi_ = multi;
    }
    while (true) {
        Request r;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) break;
            r = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
        }
        perform(multi, r);
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
    {
        std::lock_guard lock(mutex_);
        multi_ = nullptr;
    }
    curl_multi_cleanup(multi);
}

struct Answer {
    std::string body;
    bool tooLong = false;
};

size_t collectBody(char* data, size_t size, size_t count, void* user) {
    auto* answer = static_cast<Answer*>(user);
    size_t n = size * count;
    if (answer->body.size() + n > HttpClient::kMaxResponseBytes) {
        answer->tooLong = true;
        return 0;  // less than given: curl fails the transfer
    }
    answer->body.append(data, n);
    return n;
}

struct CurlHeaders {
    curl_slist* list = nullptr;
    ~CurlHeaders() { curl_slist_free_all(list); }
    void add(const char* h) {
        if (curl_slist* l = curl_slist_append(list, h)) list = l;
    }
};

void Worker::perform(CURLM* multi, Request& r) {
    auto fail = [&](const std::string& reason) {
        deliver([f = std::move(r.onFailure), reason] {
            if (f) f(reason);
        });
    };
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    if (!multi || !easy) return fail("could not start a request");

    Answer answer;
    char errorText[CURL_ERROR_SIZE] = {};
    CurlHeaders headers;
    headers.add("Content-Type: application/x-www-form-urlencoded");
    headers.add("Expect:");  // no 100-continue round trip
    CURL* h = easy.get();
    curl_easy_setopt(h, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, r.allowHttp ? "http,https" : "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!r.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, r.caFile.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, r.timeoutMs);
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, r.body.c_str());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "haldrune");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);

    if (curl_multi_add_handle(multi, h) != CURLM_OK) return fail("could not start a request");
    CURLcode result = CURLE_OK;
    int running = 1;
    while (running > 0 && !stopping_) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running > 0) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    bool cancelled = stopping_ && running > 0;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == h) result = msg->data.result;
    }
    curl_multi_remove_handle(multi, h);
    if (cancelled) return;

    if (result != CURLE_OK) {
        if (answer.tooLong) return fail("the answer is longer than the limit");
        return fail(errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(result)));
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) return fail("HTTP status " + std::to_string(status));
    deliver([f = std::move(r.onComplete), status, body = std::move(answer.body)] {
        if (f) f(static_cast<int>(status), body);
    });
}

// The URL as curl will read it, with its scheme and host, or false.
bool parseUrl(std::string_view url, std::string& normalised, std::string& scheme, std::string& host) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
    if (!u || curl_url_set(u.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) return false;
    auto part = [&](CURLUPart p, std::string& out) {
        char* text = nullptr;
        if (curl_url_get(u.get(), p, &text, 0) != CURLUE_OK || !text) return false;
        out = text;
        curl_free(text);
        return true;
    };
    return part(CURLUPART_URL, normalised) && part(CURLUPART_SCHEME, scheme) && part(CURLUPART_HOST, host);
}

bool checkUrl(std::string_view url, bool allowHttp, std::string& normalised, std::string& reason) {
    std::string scheme, host;
    if (!parseUrl(url, normalised, scheme, host)) {
        reason = "not a valid URL";
        return false;
    }
    if (equalsNoCase(scheme, "https")) return true;
    if (equalsNoCase(scheme, "http")) {
        if (!allowHttp) {
            reason = "plain http is not allowed";
            return false;
        }
        if (host == "127.0.0.1" || equalsNoCase(host, "localhost")) return true;
        reason = "plain http is allowed only to localhost";
        return false;
    }
    reason = "only https is allowed";
    return false;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

void HttpClient::reset() {
    shutdown();
    settings() = Settings{};
}

namespace {
const ResetRegistrar registered("HttpClient", &HttpClient::reset, ResetOrder::Services, ResetScope::Test);
}  // namespace

void HttpClient::post(const std::string& url, const FormFields& fields, CompleteFn onComplete,
                      FailureFn onFailure) {
    initCurlOnce();
    Request r;
    r.allowHttp = settings().allowInsecureLocalhost;
    std::string reason;
    if (!checkUrl(url, r.allowHttp, r.url, reason)) {
        postToMainThread([f = std::move(onFailure), reason] {
            if (f) f("refused URL: " + reason);
        });
        return;
    }
    r.body = formEncode(fields);
    r.timeoutMs = settings().timeoutMs;
    r.caFile = settings().caFile;
    r.onComplete = std::move(onComplete);
    r.onFailure = std::move(onFailure);
    worker().enqueue(std::move(r));
}

bool HttpClient::isAllowedUrl(std::string_view url, std::string* reason) {
    initCurlOnce();
    std::string normalised, why;
    bool ok = checkUrl(url, settings().allowInsecureLocalhost, normalised, why);
    if (reason) *reason = why;
    return ok;
}

std::string HttpClient::formEncode(const FormFields& fields) {
    static const char* hex = "0123456789ABCDEF";
    auto encode = [](std::string& out, std::string_view text) {
        for (unsigned char c : text) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
                c == '-' || c == '.' || c == '_') {
                out += static_cast<char>(c);
            } else if (c == ' ') {
                out += '+';
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
    };
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto& [name, value] = fields[i];
        if (i > 0) out += '&';
        encode(out, name);
        out += '=';
        encode(out, value);
    }
    return out;
}

void HttpClient::setAllowInsecureLocalhost(bool allow) {
    settings().allowInsecureLocalhost = allow;
}

void HttpClient::setCaFile(std::string path) {
    settings().caFile = std::move(path);
}

void HttpClient::setTimeoutMs(long ms) {
    settings().timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs;
}

bool HttpClient::waitForIdle(std::chrono::milliseconds timeout) {
    return worker().waitForIdle(timeout);
}

void HttpClient::shutdown() {
    worker().stop();
}

}  // namespace platform
