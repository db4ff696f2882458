/*
 * Sends form-encoded POST requests through libcurl, one at a time on a background thread, and
 * hands each outcome to a callback on the main thread. A post checks the URL, copies the current
 * settings into a request and queues it; the worker thread, started by the first request, takes
 * requests in order and runs each transfer. Settings are read only on the calling side, so a later
 * change leaves queued requests as they were. Shutdown drops the queue, cancels the running
 * transfer and holds back its callbacks, and a later post starts a new thread.
 */
#include "platform/services/http_client.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

#include "platform/display/dispatch.h"
#include "platform/services/reset_registry.h"
#include "platform/services/text_util.h"

namespace platform {

namespace {

// libcurl is opened when a request is first made rather than linked: with the
// TLS, Kerberos, LDAP and other libraries it brings (some 25, 5 MB resident)
// it would be loaded into every session, and most sessions send nothing.
// Never closed: curl keeps global state and may have threads of its own.
struct Curl {
    // These pointers stay null until the constructor resolves them, so requests may go through the
    // table only once `loaded` is true; checkUrl() tests that before anything is queued.
    CURLcode (*globalInit)(long) = nullptr;
    CURLM* (*multiInit)() = nullptr;
    CURLMcode (*multiCleanup)(CURLM*) = nullptr;
    CURLMcode (*multiWakeup)(CURLM*) = nullptr;
    CURLMcode (*multiAddHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiPerform)(CURLM*, int*) = nullptr;
    CURLMcode (*multiPoll)(CURLM*, curl_waitfd[], unsigned, int, int*) = nullptr;
    CURLMsg* (*multiInfoRead)(CURLM*, int*) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    CURLU* (*url)() = nullptr;
    void (*urlCleanup)(CURLU*) = nullptr;
    CURLUcode (*urlSet)(CURLU*, CURLUPart, const char*, unsigned) = nullptr;
    CURLUcode (*urlGet)(const CURLU*, CURLUPart, char**, unsigned) = nullptr;
    void (*freeText)(void*) = nullptr;
    bool loaded = false;
    std::string error;  // why it is not loaded

    Curl() {
        void* lib = nullptr;
        // The first name that opens wins. RTLD_NOW makes a library with unresolved symbols fail
        // here rather than in the middle of a request, and RTLD_LOCAL keeps its symbols out of the
        // lookups of libraries loaded later.
        for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"})
            if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        if (!lib) {
            error = "the HTTP library (libcurl) is missing";
            return;
        }
        bool all = true;
        // The cast takes its type from the field, and dlsym checks no signature, so each field's
        // declaration must match curl's own. One missing symbol leaves `all` false for good: the
        // table is used whole or not at all.
        auto find = [&](auto& fn, const char* symbol) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, symbol));
            all = all && fn;
        };
        find(globalInit, "curl_global_init");
        find(multiInit, "curl_multi_init");
        find(multiCleanup, "curl_multi_cleanup");
        find(multiWakeup, "curl_multi_wakeup");
        find(multiAddHandle, "curl_multi_add_handle");
        find(multiRemoveHandle, "curl_multi_remove_handle");
        find(multiPerform, "curl_multi_perform");
        find(multiPoll, "curl_multi_poll");
        find(multiInfoRead, "curl_multi_info_read");
        find(easyInit, "curl_easy_init");
        find(easyCleanup, "curl_easy_cleanup");
        find(easySetopt, "curl_easy_setopt");
        find(easyGetinfo, "curl_easy_getinfo");
        find(easyStrerror, "curl_easy_strerror");
        find(slistAppend, "curl_slist_append");
        find(slistFreeAll, "curl_slist_free_all");
        find(url, "curl_url");
        find(urlCleanup, "curl_url_cleanup");
        find(urlSet, "curl_url_set");
        find(urlGet, "curl_url_get");
        find(freeText, "curl_free");
        if (!all) {
            error = "the HTTP library (libcurl) is too old";
            return;
        }
        loaded = globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!loaded) error = "the HTTP library (libcurl) did not start";
    }
};

// The first call loads the library. C++ lets one thread initialise the static while others wait,
// so the global init runs once.
const Curl& curl() {
    static const Curl api;
    return api;
}

// Owned by value throughout, so the worker thread touches neither the caller's strings nor the
// shared settings.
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
        // A joined thread is no longer joinable, so this one test covers both the first start and
        // a restart after stop(). A new thread cannot take the request before this lock is
        // released.
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        wake_.notify_one();
    }

    bool waitForIdle(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        // perform() posts its callback before busy_ is cleared, so on true the callbacks are in
        // the main thread's queue but may not have run yet. False means the timeout came first.
        return idle_.wait_for(lock, timeout, [&] { return queue_.empty() && !busy_; });
    }

    // Cancels, joins, then lowers the flag so the worker can be used again. The lock must be let
    // go before the join: the thread takes the same mutex in deliver() and on its way out of
    // run(), and would otherwise deadlock. With no thread running multi_ is null, so this does not
    // load libcurl.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
            // multi_ is set and nulled under this mutex, so the handle cannot be cleaned up while
            // it is being woken.
            if (multi_) curl().multiWakeup(multi_);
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
        // The test and the post share one lock with the line in stop() that raises the flag, so
        // shutdown cannot begin between them.
        std::lock_guard lock(mutex_);
        if (!stopping_) postToMainThread(std::move(fn));
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Request> queue_;
    bool busy_ = false;
    // Atomic because perform() reads it in its transfer loop without the mutex. It is still
    // written under the mutex, so that the wait in run() cannot miss the change.
    std::atomic<bool> stopping_ = false;
    CURLM* multi_ = nullptr;  // only for curl_multi_wakeup from stop()
    std::thread thread_;
};

Worker& worker() {
    static Worker w;
    return w;
}

// One multi handle serves the thread's requests in turn, which lets curl reuse open connections.
// If it could not be made the thread still runs, and perform() fails each request.
void Worker::run() {
    CURLM* multi = curl().multiInit();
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
            // Taking the request and setting busy_ under one lock keeps waitForIdle() from seeing
            // an empty queue while a request is in hand.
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
        // Withdrawn before the cleanup below, or stop() could wake a handle already freed.
        multi_ = nullptr;
    }
    if (multi) curl().multiCleanup(multi);
}

struct Answer {
    std::string body;
    bool tooLong = false;
};

size_t collectBody(char* data, size_t size, size_t count, void* user) {
    auto* answer = static_cast<Answer*>(user);
    size_t n = size * count;
    // The limit is on the whole body: with 10 bytes of room left, a chunk of 10 is kept and one of
    // 11 ends the transfer. tooLong lets perform() name the cause instead of curl's general write
    // error.
    if (answer->body.size() + n > HttpClient::kMaxResponseBytes) {
        answer->tooLong = true;
        return 0;  // less than given: curl fails the transfer
    }
    answer->body.append(data, n);
    return n;
}

struct CurlHeaders {
    curl_slist* list = nullptr;
    ~CurlHeaders() { curl().slistFreeAll(list); }
    void add(const char* h) {
        // A failed append returns null and leaves the old list valid, so the old pointer is kept;
        // overwriting it would leak the list.
        if (curl_slist* l = curl().slistAppend(list, h)) list = l;
    }
};

// Runs one request to its end and delivers at most one callback: onComplete for a status from 200
// to 299, onFailure otherwise, neither when cancelled.
void Worker::perform(CURLM* multi, Request& r) {
    // Moves onFailure out of the request, so it can work only once; each use returns straight
    // away.
    auto fail = [&](const std::string& reason) {
        deliver([f = std::move(r.onFailure), reason] {
            if (f) f(reason);
        });
    };
    const Curl& api = curl();
    std::unique_ptr<CURL, void (*)(CURL*)> easy(api.easyInit(), api.easyCleanup);
    if (!multi || !easy) return fail("could not start a request");

    Answer answer;
    char errorText[CURL_ERROR_SIZE] = {};
    CurlHeaders headers;
    headers.add("Content-Type: application/x-www-form-urlencoded");
    headers.add("Expect:");  // no 100-continue round trip
    CURL* h = easy.get();
    api.easySetopt(h, CURLOPT_URL, r.url.c_str());
    api.easySetopt(h, CURLOPT_PROTOCOLS_STR, r.allowHttp ? "http,https" : "https");
    // checkUrl() examined this host only, so redirects are not followed. A 302 ends as the failure
    // "HTTP status 302".
    api.easySetopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    api.easySetopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easySetopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!r.caFile.empty()) api.easySetopt(h, CURLOPT_CAINFO, r.caFile.c_str());
    // Keeps curl from using signals for its timeouts, which does not suit a process with several
    // threads.
    api.easySetopt(h, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(h, CURLOPT_TIMEOUT_MS, r.timeoutMs);
    api.easySetopt(h, CURLOPT_POST, 1L);
    // curl keeps this pointer and makes no copy, so r.body must stay unchanged until the transfer
    // is over.
    api.easySetopt(h, CURLOPT_POSTFIELDS, r.body.c_str());
    api.easySetopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    api.easySetopt(h, CURLOPT_HTTPHEADER, headers.list);
    api.easySetopt(h, CURLOPT_USERAGENT, "haldrune");
    api.easySetopt(h, CURLOPT_WRITEFUNCTION, collectBody);
    api.easySetopt(h, CURLOPT_WRITEDATA, &answer);
    api.easySetopt(h, CURLOPT_ERRORBUFFER, errorText);

    if (api.multiAddHandle(multi, h) != CURLM_OK) return fail("could not start a request");
    CURLcode result = CURLE_OK;
    int running = 1;
    while (running > 0 && !stopping_) {
        if (api.multiPerform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        // The second is only an upper bound: network activity or the wakeup from stop() ends the
        // wait sooner.
        if (running > 0) api.multiPoll(multi, nullptr, 0, 1000, nullptr);
    }
    // A transfer that finished just as stop() began does not count as cancelled, but deliver()
    // drops its callback all the same.
    bool cancelled = stopping_ && running > 0;
    int left = 0;
    // The result has to be read before the handle is removed, as curl's messages do not survive
    // the removal.
    while (CURLMsg* msg = api.multiInfoRead(multi, &left)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == h) result = msg->data.result;
    }
    api.multiRemoveHandle(multi, h);
    if (cancelled) return;

    if (result != CURLE_OK) {
        if (answer.tooLong) return fail("the answer is longer than the limit");
        // curl does not fill the error buffer for every failure; the general text for the code
        // stands in when it is empty.
        return fail(errorText[0] ? std::string(errorText) : std::string(api.easyStrerror(result)));
    }
    long status = 0;
    api.easyGetinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) return fail("HTTP status " + std::to_string(status));
    deliver([f = std::move(r.onComplete), status, body = std::move(answer.body)] {
        if (f) f(static_cast<int>(status), body);
    });
}

// The URL as curl will read it, with its scheme and host, or false.
bool parseUrl(std::string_view url, std::string& normalised, std::string& scheme, std::string& host) {
    const Curl& api = curl();
    std::unique_ptr<CURLU, void (*)(CURLU*)> u(api.url(), api.urlCleanup);
    if (!u || api.urlSet(u.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) return false;
    auto part = [&](CURLUPart p, std::string& out) {
        char* text = nullptr;
        if (api.urlGet(u.get(), p, &text, 0) != CURLUE_OK || !text) return false;
        // The text belongs to curl, so it is copied out and then released with curl's own free.
        out = text;
        api.freeText(text);
        return true;
    };
    return part(CURLUPART_URL, normalised) && part(CURLUPART_SCHEME, scheme) && part(CURLUPART_HOST, host);
}

// Accepts https to any host, and http only when allowed and only to this machine. On success
// `normalised` holds curl's own form of the URL, which post() then sends, so the address checked
// is the address used; `reason` is written only on refusal.
bool checkUrl(std::string_view url, bool allowHttp, std::string& normalised, std::string& reason) {
    if (!curl().loaded) {
        reason = curl().error;
        return false;
    }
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
        // The whole host is compared, so a name that merely begins with "localhost" is refused.
        if (host == "127.0.0.1" || equalsNoCase(host, "localhost")) return true;
        reason = "plain http is allowed only to localhost";
        return false;
    }
    reason = "only https is allowed";
    return false;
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
    Request r;
    r.allowHttp = settings().allowInsecureLocalhost;
    std::string reason;
    if (!checkUrl(url, r.allowHttp, r.url, reason)) {
        // A refusal is also posted rather than called here, so onFailure never runs inside post().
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
    std::string normalised, why;
    bool ok = checkUrl(url, settings().allowInsecureLocalhost, normalised, why);
    // An allowed URL clears the caller's text, since `why` is still empty then.
    if (reason) *reason = why;
    return ok;
}

std::string HttpClient::formEncode(const FormFields& fields) {
    static const char* hex = "0123456789ABCDEF";
    auto encode = [](std::string& out, std::string_view text) {
        // Unsigned, so bytes from 0x80 up give a table index of 0 to 15 below. Byte 0xC3 becomes
        // "%C3", and the text "a b&c" becomes "a+b%26c".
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
    // curl takes a timeout of 0 as no limit at all, so zero and negative values go back to the
    // default instead.
    settings().timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs;
}

bool HttpClient::waitForIdle(std::chrono::milliseconds timeout) {
    return worker().waitForIdle(timeout);
}

void HttpClient::shutdown() {
    worker().stop();
}

}  // namespace platform
