/*
 * Runs HttpClient against a small socket server on the loopback interface, so real requests are
 * sent and answered. A test starts a TestServer, posts to its url, waits until the client is idle
 * and then drains the main thread's queue, because callbacks are delivered only from there.
 * Outcome records what was delivered and on which thread, and the server hands back the requests
 * it read for comparison. The client is used through static calls and its settings outlive a
 * single test, so the fixture resets it before and after each one.
 */
#include "platform/services/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/dispatch.h"

namespace platform {
namespace {

// A one-thread HTTP server on 127.0.0.1 that answers every request the same
// way and keeps what it was sent.
class TestServer {
public:
    // An empty initialiser gives status 200 with the body "logged".
    struct Reply {
        int status = 200;
        std::string body = "logged";
        bool hang = false;  // read the request, then never answer
    };
    // The headers are the text between the request line and the blank line, without the final line
    // break.
    struct Received {
        std::string requestLine;
        std::string headers;
        std::string body;
    };

    explicit TestServer(Reply reply) : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing leaves the port at 0, which asks the system for a free one; getsockname then
        // writes the port it chose back into addr.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            ADD_FAILURE() << "cannot listen";
        port_ = ntohs(addr.sin_port);
        // Started last, when the socket already listens, so a client may connect as soon as the
        // constructor returns.
        thread_ = std::thread([this] { run(); });
    }
    // The order matters: the flag ends the waiting loops, the join makes sure the thread has left
    // them, and only then is the listening socket closed, so the thread never polls a descriptor
    // that is gone.
    ~TestServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }

    std::string url(const std::string& path = "/games/haldrune/errors/report_error.php") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }
    // Returns a copy, since the server thread may append to the list while a test looks at its
    // result.
    std::vector<Received> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    // Waits for the socket to be readable, giving up when the test ends.
    bool readable(int fd) {
        // Polls in slices of 20 ms so that a stop is noticed soon. A closed or broken connection
        // also counts as readable; the read that follows then returns 0 or less and ends the loop
        // there.
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    void run() {
        // Connections are served one after another on this thread, so one that hangs keeps later
        // ones waiting in the listen queue.
        while (readable(fd_)) {
            int client = ::accept(fd_, nullptr, nullptr);
            if (client >= 0) serve(client);
        }
    }
    void serve(int client) {
        std::string data;
        char buf[65536];
        size_t headerEnd = std::string::npos, contentLength = 0;
        // A request may arrive in pieces. Until the blank line is found the length is unknown and
        // reading goes on; after that the total is headers, 4 bytes of blank line and the body.
        // With headerEnd at 100 and a Content-Length of 3, reading stops at 107 bytes.
        while (headerEnd == std::string::npos || data.size() < headerEnd + 4 + contentLength) {
            if (!readable(client)) break;
            ssize_t n = ::read(client, buf, sizeof buf);
            if (n <= 0) break;
            data.append(buf, static_cast<size_t>(n));
            if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
                auto at = data.find("Content-Length: ");
                // The position check keeps the same words inside a body from being taken for the
                // header. Without the header the length stays 0 and the request ends at the blank
                // line.
                if (at != std::string::npos && at < headerEnd)
                    contentLength = std::stoul(data.substr(at + 16));
            }
        }
        // Stored before the answer is sent, so a test that has seen its post complete will find
        // the request here.
        if (headerEnd != std::string::npos) {
            std::lock_guard lock(mutex_);
            size_t lineEnd = data.find("\r\n");
            received_.push_back({data.substr(0, lineEnd), data.substr(lineEnd + 2, headerEnd - lineEnd - 2),
                                 data.substr(headerEnd + 4)});
        }
        if (reply_.hang) {
            // Keeps the connection open and drops further input until the client hangs up or the
            // server is stopped.
            while (readable(client) && ::read(client, buf, sizeof buf) > 0) {
            }
        } else {
            std::string answer = "HTTP/1.1 " + std::to_string(reply_.status) +
                                 " Whatever\r\nContent-Length: " + std::to_string(reply_.body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + reply_.body;
            // send may take only part of a long answer, so the rest is sent from the offset
            // reached. MSG_NOSIGNAL turns a client that has hung up into an error return;
            // otherwise SIGPIPE could end the whole test program.
            for (size_t off = 0; off < answer.size();) {
                ssize_t n = ::send(client, answer.data() + off, answer.size() - off, MSG_NOSIGNAL);
                if (n <= 0) break;
                off += static_cast<size_t>(n);
            }
        }
        ::close(client);
    }

    // Set before the thread starts and only read afterwards, so it needs no lock.
    Reply reply_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    // Written by the server thread and read by the test's thread, both under mutex_.
    std::vector<Received> received_;
    std::thread thread_;
};

// What one post delivered, and where.
struct Outcome {
    int completions = 0, failures = 0;
    int status = 0;
    std::string body, reason;
    // Empty until a callback has run.
    std::optional<std::thread::id> thread;

    // The callbacks hold this object's address, so it must stay where it is until the queue has
    // been drained or the request cancelled.
    HttpClient::CompleteFn complete() {
        return [this](int s, std::string b) {
            ++completions;
            status = s;
            body = std::move(b);
            thread = std::this_thread::get_id();
        };
    }
    HttpClient::FailureFn failure() {
        return [this](std::string r) {
            ++failures;
            reason = std::move(r);
            thread = std::this_thread::get_id();
        };
    }
};

// An independent reading of a form body.
FormFields decodeForm(const std::string& body) {
    auto decode = [](std::string_view s) {
        std::string out;
        // In "a%26b" the percent sign is at index 1: "26" is read as hexadecimal and gives '&',
        // and i skips both digits. A percent sign without two characters after it is copied as it
        // stands.
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+') {
                out += ' ';
            } else if (s[i] == '%' && i + 2 < s.size()) {
                out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
                i += 2;
            } else {
                out += s[i];
            }
        }
        return out;
    };
    FormFields fields;
    size_t start = 0;
    // The body is split at the raw '&' and '=' before decoding, so escaped ones stay inside their
    // field. The comparison includes the end position, which makes an empty field after a last '&'
    // count too.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string_view pair(body.data() + start, end - start);
        size_t eq = pair.find('=');
        fields.emplace_back(decode(pair.substr(0, eq)), decode(pair.substr(eq + 1)));
        start = end + 1;
    }
    return fields;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        HttpClient::reset();
        // TestServer speaks plain http, which the client refuses even for this machine unless the
        // switch is on.
        HttpClient::setAllowInsecureLocalhost(true);
        drainMainThreadQueue();
    }
    void TearDown() override {
        HttpClient::reset();
        drainMainThreadQueue();
        setErrorHook(nullptr);
    }
    // Waits first and drains second: drained earlier, the queue might not hold the callbacks yet.
    // A failed assertion here leaves only this helper, and the calling test goes on.
    static void settle() {
        ASSERT_TRUE(HttpClient::waitForIdle());
        drainMainThreadQueue();
    }
};

TEST_F(HttpClientTest, PostsTheFormAndAnswersOnTheMainThread) {
    TestServer server({200, "Got it"});
    // The values hold what a form body must escape or keep: line breaks, '+', '%', '&', '=',
    // quotes, a two-byte UTF-8 character and an empty value.
    const FormFields fields = {
        {"Info", "Date: 3/4/2025\nVersion: 3.11\nEmail: a+b@example.org"},
        {"Log", "100% done & dusted = yes; \"quoted\" <tag>"},
        {"Haldrune2_Fort_0", "<fort name=\"Z\xc3\xb6\"/>"},
        {"Empty", ""},
    };
    Outcome out;
    HttpClient::post(server.url(), fields, out.complete(), out.failure());
    // Not settle(), because the check between waiting and draining is the point: the request is
    // finished, yet no callback has run.
    ASSERT_TRUE(HttpClient::waitForIdle());
    EXPECT_EQ(out.completions + out.failures, 0) << "only the main thread's queue delivers";
    drainMainThreadQueue();

    ASSERT_EQ(out.completions, 1) << out.reason;
    EXPECT_EQ(out.failures, 0);
    EXPECT_EQ(out.status, 200);
    EXPECT_EQ(out.body, "Got it");
    EXPECT_EQ(out.thread, std::this_thread::get_id());

    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].requestLine, "POST /games/haldrune/errors/report_error.php HTTP/1.1");
    EXPECT_NE(got[0].headers.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
    // Reading the body back with separate code shows that the fields survive; the next check ties
    // the bytes sent to formEncode.
    EXPECT_EQ(decodeForm(got[0].body), fields);
    EXPECT_EQ(got[0].body, HttpClient::formEncode(fields));
}

TEST_F(HttpClientTest, RequestsRunInTheOrderPosted) {
    TestServer server({});
    std::vector<int> order;
    for (int i = 0; i < 3; ++i)
        HttpClient::post(
            server.url(), {{"n", std::to_string(i)}}, [&order, i](int, std::string) { order.push_back(i); },
            [](std::string) {});
    settle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    auto got = server.received();
    ASSERT_EQ(got.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(got[i].body, "n=" + std::to_string(i));
}

TEST_F(HttpClientTest, FormEncodingEscapesEverythingButSafeCharacters) {
    struct Case {
        FormFields fields;
        std::string expected;
    };
    // Letters, digits and "*-._" stay, a space becomes '+', and other bytes become '%' with two
    // upper-case digits, so a character of three UTF-8 bytes gives three escapes. Repeated names
    // are kept in order. No fields give an empty body, while one field with empty name and value
    // gives "=".
    const Case cases[] = {
        {{}, ""},
        {{{"a", "b"}}, "a=b"},
        {{{"", ""}}, "="},
        {{{"x y", "1 2"}}, "x+y=1+2"},
        {{{"k", "a&b=c+d%e"}}, "k=a%26b%3Dc%2Bd%25e"},
        {{{"k", "line\r\nnext\t"}}, "k=line%0D%0Anext%09"},
        {{{"k", "*-._~!'()/?#"}}, "k=*-._%7E%21%27%28%29%2F%3F%23"},
        {{{"\xc3\xa9", "\xe6\x9d\xb1"}}, "%C3%A9=%E6%9D%B1"},
        {{{"a", "1"}, {"a", "2"}, {"b", ""}}, "a=1&a=2&b="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HttpClient::formEncode(c.fields), c.expected);
}

TEST_F(HttpClientTest, StatusOutsideTwoHundredsIsAFailure) {
    for (int status : {301, 404, 500, 503}) {
        TestServer server({status, "nope"});
        Outcome out;
        HttpClient::post(server.url(), {{"a", "b"}}, out.complete(), out.failure());
        settle();
        EXPECT_EQ(out.completions, 0) << status;
        ASSERT_EQ(out.failures, 1) << status;
        EXPECT_EQ(out.reason, "HTTP status " + std::to_string(status));
    }
    // A 204 answer carries no body by the rules of HTTP, so the server sends none with it.
    for (int status : {201, 204}) {
        TestServer server({status, status == 204 ? "" : "made"});
        Outcome out;
        HttpClient::post(server.url(), {{"a", "b"}}, out.complete(), out.failure());
        settle();
        ASSERT_EQ(out.completions, 1) << status << " " << out.reason;
        EXPECT_EQ(out.status, status);
    }
}

TEST_F(HttpClientTest, RefusedUrlsAreNeverContacted) {
    TestServer server({});
    const std::string port = std::to_string(server.port());
    struct Case {
        std::string url;
        bool allowInsecure;
    };
    const Case cases[] = {
        {server.url(), false},  // plain http needs the test switch
        {"http://localhost:" + port + "/", false},
        {"http://10.0.0.1:" + port + "/", true},
        {"http://example.com/", true},
        {"http://127.0.0.1.example.com:" + port + "/", true},
        {"http://localhost@example.com:" + port + "/", true},
        {"ftp://127.0.0.1:" + port + "/", true},
        {"file:///etc/passwd", true},
        {"gopher://127.0.0.1:" + port + "/", true},
        {"javascript:alert(1)", true},
        {"https://", true},
        {"127.0.0.1:" + port, true},
        {"", true},
    };
    for (const auto& c : cases) {
        HttpClient::setAllowInsecureLocalhost(c.allowInsecure);
        EXPECT_FALSE(HttpClient::isAllowedUrl(c.url)) << c.url;
        Outcome out;
        HttpClient::post(c.url, {{"a", "b"}}, out.complete(), out.failure());
        // The refusal takes the same way as other results, through the queue, so a caller never
        // gets its callback before post() has returned.
        EXPECT_EQ(out.failures, 0) << "not inside post()";
        settle();
        EXPECT_EQ(out.completions, 0) << c.url;
        EXPECT_EQ(out.failures, 1) << c.url;
        EXPECT_NE(out.reason.find("refused URL"), std::string::npos) << out.reason;
    }
    // The server was listening on the port that many of these URLs name, so an empty list shows
    // that none of them reached it.
    EXPECT_TRUE(server.received().empty());

    // https needs no switch, and the scheme and host are matched whatever their case.
    HttpClient::setAllowInsecureLocalhost(false);
    EXPECT_TRUE(
        HttpClient::isAllowedUrl("https://reports.example.org/games/haldrune/errors/report_error.php"));
    EXPECT_TRUE(HttpClient::isAllowedUrl("HTTPS://reports.example.org/"));
    HttpClient::setAllowInsecureLocalhost(true);
    EXPECT_TRUE(HttpClient::isAllowedUrl("http://LOCALHOST:" + port + "/"));
}

TEST_F(HttpClientTest, ConnectionFailureTimeoutAndLongAnswerFail) {
    // A port that was just free: nothing listens there.
    int closedPort;
    {
        TestServer gone({});
        closedPort = gone.port();
    }
    // Accepts the request and never answers, so only the client's timeout can end it.
    TestServer silent({200, "", true});
    // One byte more than the client accepts.
    TestServer chatty({200, std::string(HttpClient::kMaxResponseBytes + 1, 'x')});
    HttpClient::setTimeoutMs(300);
    const std::string urls[] = {"http://127.0.0.1:" + std::to_string(closedPort) + "/", silent.url(),
                                chatty.url()};
    for (const auto& url : urls) {
        Outcome out;
        HttpClient::post(url, {{"a", "b"}}, out.complete(), out.failure());
        settle();
        EXPECT_EQ(out.completions, 0) << url;
        EXPECT_EQ(out.failures, 1) << url;
        // The wording of the reason is left open; it only has to say something.
        EXPECT_FALSE(out.reason.empty());
    }
}

TEST_F(HttpClientTest, ShutdownCancelsWithoutCallbacks) {
    TestServer silent({200, "", true});
    Outcome inFlight, queued;
    // The server holds the first request open, and as requests run one at a time the second stays
    // queued behind it. That gives shutdown one of each kind to cancel.
    HttpClient::post(silent.url(), {{"a", "1"}}, inFlight.complete(), inFlight.failure());
    HttpClient::post(silent.url(), {{"a", "2"}}, queued.complete(), queued.failure());
    // A limit on the wait, so that a request that never arrives fails the assertion below instead
    // of looping for ever.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (silent.received().empty() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    ASSERT_EQ(silent.received().size(), 1u);
    HttpClient::shutdown();
    // With no time to wait, this passes only if the client is already idle when shutdown returns.
    EXPECT_TRUE(HttpClient::waitForIdle(std::chrono::milliseconds(0)));
    drainMainThreadQueue();
    EXPECT_EQ(inFlight.completions + inFlight.failures + queued.completions + queued.failures, 0);

    // The client works again afterwards.
    TestServer server({});
    Outcome after;
    HttpClient::post(server.url(), {}, after.complete(), after.failure());
    settle();
    EXPECT_EQ(after.completions, 1) << after.reason;
}

TEST_F(HttpClientTest, ThrowingCallbackIsReportedAndTheQueueGoesOn) {
    std::vector<std::string> errors;
    // The hook writes to a local list, so the queue has to be drained before this test ends.
    setErrorHook([&](const std::string&, const std::string& what) { errors.push_back(what); });
    TestServer server({});
    Outcome second;
    HttpClient::post(
        server.url(), {}, [](int, std::string) { throw std::runtime_error("handler broke"); },
        [](std::string) {});
    // Posted behind the one whose callback throws; its completion shows that draining went on past
    // the exception.
    HttpClient::post(server.url(), {}, second.complete(), second.failure());
    settle();
    EXPECT_EQ(errors, (std::vector<std::string>{"handler broke"}));
    EXPECT_EQ(second.completions, 1);
}

}  // namespace
}  // namespace platform
