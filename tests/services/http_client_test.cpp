#include "services/http_client.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>

#include <future>

#include "support/event_loop.h"
#include "support/recording_server.h"
#include "support/run_program.h"

namespace velmara {
namespace {

using namespace testing_support;
using End = HttpAnswer::End;

// The body of the requests ends in this, so that a server knows when it has all of it.
constexpr std::string_view kBodyEnd = "</end>";

HttpRequest requestTo(const std::string& url, std::string body = "body</end>") {
  HttpRequest request;
  request.url = url;
  request.fields = {{"Content-Length", std::to_string(body.size())}};
  request.bodySize = body.size();
  request.body = textSource(std::move(body));
  return request;
}

// Notes what an exchange tells, a letter for each step: Sent, Response, Data.
std::function<void(HttpStep)> noting(std::string& steps) {
  return [&steps](HttpStep step) { steps += "SRD"[static_cast<int>(step)]; };
}

HttpOptions options(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  HttpOptions options;
  options.timeout = timeout;
  return options;
}

// Reads nothing and says nothing until the other side goes.
std::string deaf(Peer& peer) {
  peer.waitForClose();
  return {};
}

std::string chunks(int count, const std::string& chunk) {
  std::string all;
  for (int i = 0; i < count; ++i) all += chunk;
  return all;
}

TEST(HttpClient, AnswersOfManyKindsEndInOneOutcome) {
  const auto sends = [](std::string text) {
    return [text = std::move(text)](Peer& peer) { peer.send(text); };
  };
  const std::string head = "HTTP/1.1 200 OK\r\n";
  const struct {
    const char* name;
    std::function<void(Peer&)> answer;
    End end;
    const char* steps;  // Not looked at if it is none: a reset may overtake what was sent before.
    const char* body;
  } cases[] = {
      {"well", sends(kOk), End::kFinished, "SRD", "ok"},
      {"fault of the service", sends("HTTP/1.1 500 No\r\nContent-Length: 0\r\n\r\n"),
       End::kFinished, "SR", ""},
      {"interim first", sends("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 204 None\r\n\r\n"),
       End::kFinished, "SR", ""},
      {"until the close", sends("HTTP/1.0 200 OK\r\n\r\nabc"), End::kFinished, "SRD", "abc"},
      {"in chunks",
       sends(head + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\nA;x=y\r\n0123456789\r\n0\r\n"
                    "Trailer: x\r\n\r\n"),
       End::kFinished, "SRD", "abc0123456789"},
      {"byte by byte",
       [](Peer& peer) {
         for (const char byte : kOk) peer.send({&byte, 1});
       },
       End::kFinished, "SRD", "ok"},
      {"closed without an answer", sends(""), End::kFailed, "S", ""},
      {"closed within the head", sends(head + "Set-Coo"), End::kFailed, "S", ""},
      {"closed within the head after an interim one",
       sends("HTTP/1.1 100 Continue\r\n\r\n" + head + "Set-Coo"), End::kFailed, "S", ""},
      {"closed within the answer", sends(head + "Content-Length: 9\r\n\r\nab"), End::kFailed, "SRD",
       ""},
      {"closed within the chunks", sends(head + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n"),
       End::kFailed, "SRD", ""},
      {"nonsense", sends("\x16\x03\x01 no HTTP\r\n"), End::kFailed, "S", ""},
      {"nonsense for chunks", sends(head + "Transfer-Encoding: chunked\r\n\r\nxyz\r\n"),
       End::kFailed, "SR", ""},
      {"an endless head", sends(head + chunks(9000, "X-Filler: 0123456789012345678901234\r\n")),
       End::kFailed, "S", ""},
      {"redirect elsewhere",
       sends("HTTP/1.1 302 Go\r\nLocation: http://elsewhere.test/\r\nContent-Length: 1\r\n\r\nx"),
       End::kFinished, "SRD", "x"},
      {"redirect that repeats the body",
       sends("HTTP/1.1 307 Go\r\nLocation: /next\r\nContent-Length: 0\r\n\r\n"), End::kFinished,
       "SR", ""},
      {"a question for credentials",
       sends("HTTP/1.1 401 Who\r\nWWW-Authenticate: Basic realm=\"x\"\r\nSet-Cookie: a=b\r\n"
             "Content-Length: 0\r\n\r\n"),
       End::kFinished, "SR", ""},
      {"a reset", [](Peer& peer) { peer.reset(); }, End::kFailed, nullptr, ""},
      {"a reset within the answer",
       [](Peer& peer) {
         peer.send("HTTP/1.0 200 OK\r\n\r\nabc");
         peer.reset();
       },
       End::kFailed, nullptr, ""},
  };
  for (const auto& it : cases) {
    SCOPED_TRACE(it.name);
    const RecordingServer server([&](Peer& peer) {
      std::string request = peer.readUntil(kBodyEnd);
      it.answer(peer);
      return request;
    });
    std::string steps;
    const HttpAnswer answer = post(requestTo(server.url()), options(), {}, noting(steps));
    EXPECT_EQ(answer.end, it.end) << answer.reason;
    EXPECT_EQ(answer.reason.empty(), it.end == End::kFinished);
    if (it.steps != nullptr) {
      EXPECT_EQ(answer.body, it.body);
      steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
      EXPECT_EQ(steps, it.steps);
    }
    EXPECT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requests().size(), 1U);
  }
}

// Endless chunks of one byte are told of by their number of bytes, and come to an end.
TEST(HttpClient, AnEndlessAnswerIsTooLong) {
  const RecordingServer server([](Peer& peer) {
    peer.readUntil(kBodyEnd);
    const std::string piece = chunks(1000, "1\r\nx\r\n");
    bool goesOn = peer.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    while (goesOn) goesOn = peer.send(piece);
    return std::string();
  });
  std::string steps;
  const HttpAnswer answer = post(requestTo(server.url()), options(), {}, noting(steps));
  EXPECT_EQ(answer.reason, "the answer is too long");
  EXPECT_EQ(steps, "SR" + chunks(16, "D"));
  // As long as it may be is not too long.
  const RecordingServer ok(answering(kBodyEnd, kOk));
  HttpOptions exact = options();
  exact.largestAnswer = kOk.size();  // Head and body.
  EXPECT_EQ(post(requestTo(ok.url()), exact, {}).end, End::kFinished);
}

TEST(HttpClient, AServerThatStandsStillRunsIntoTheTimeOut) {
  EXPECT_EQ(HttpOptions().timeout, std::chrono::seconds(30)) << "where nothing else is asked for";
  const RecordingServer still(deaf);
  const RecordingServer stopsWithinTheAnswer([](Peer& peer) {
    peer.readUntil(kBodyEnd);
    peer.send("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nab");
    peer.waitForClose();
    return std::string();
  });
  // The last body is beyond what sockets hold, so that it does not even go out.
  for (const HttpRequest& request :
       {requestTo(still.url()), requestTo(stopsWithinTheAnswer.url()),
        requestTo(still.url(), std::string(std::size_t{32} << 20, 'x'))}) {
    EXPECT_EQ(post(request, options(std::chrono::milliseconds(150)), {}).reason, "timed out");
  }
}

TEST(HttpClient, ALongBodyGoesOutWholeAndAShortOneIsAFailure) {
  const RecordingServer server(answering(kBodyEnd, kOk));
  const std::string piece(100'000, 'x');
  const auto tenPieces = [&](const std::string& end) {
    return [&piece, end, count = 0]() mutable {
      ++count;
      return count <= 10 ? piece : count == 11 ? end : std::string();
    };
  };
  HttpRequest request = requestTo(server.url());
  request.bodySize = 1'000'006;
  request.body = tenPieces(std::string(kBodyEnd) + "what is too much");
  EXPECT_EQ(post(request, options(), {}).end, End::kFinished);
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_TRUE(server.requests()[0].ends_with(chunks(10, piece) + "</end>"));
  EXPECT_EQ(server.requests()[0].find("Expect"), std::string::npos);

  request.body = tenPieces({});
  EXPECT_EQ(post(request, options(), {}).end, End::kFailed);
}

TEST(HttpClient, TheHeadIsTheRequestsOwn) {
  const RecordingServer server(answering(kBodyEnd, kOk));
  HttpRequest request = requestTo(server.url("127.0.0.1", "/a b/\xC3\xA9?q=1 2#f"));
  // Too small, and it stays so; what would smuggle a line is left out.
  request.fields = {
      {"Content-Type", "x/y"}, {"A", "x\r\nEvil: 1"}, {"B\n", "y"}, {"Content-Length", "4"}};
  EXPECT_EQ(post(request, options(), {}).end, End::kFinished);
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_EQ(
      server.requests()[0],
      "POST /a%20b/%C3%A9?q=1%202 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
          "\r\nContent-Type: x/y\r\nContent-Length: 4\r\nConnection: close\r\n\r\nbody</end>");
}

TEST(HttpClient, FollowsRedirectsWithinTheHostAndPortWithoutTheBody) {
  const RecordingServer elsewhere(answering("\r\n\r\n", kOk));
  std::string location;
  const RecordingServer server([&](Peer& peer) {
    std::string request = peer.readUntil(kBodyEnd);
    const bool isLast = request.starts_with("GET /last");
    peer.send(isLast ? kOk : "HTTP/1.1 303 Go\r\nLocation: " + location + "\r\n\r\n");
    return request;
  });
  const std::string self = std::to_string(server.port());
  const struct {
    std::string location;
    int status;
    std::size_t requests;
  } rows[] = {
      {"/last?x=y", 200, 2},
      {server.url("127.0.0.1", "/last"), 200, 2},
      {"/", 303, 6},  // In a circle.
      {elsewhere.url(), 303, 1},
      {"http://localhost:" + self + "/last", 303, 1},
      {"//127.0.0.1.test:" + self + "/last", 303, 1},
      {"http://127.0.0.1@localhost:" + self + "/last", 303, 1},
      {"https://127.0.0.1:" + self + "/last", 303, 1},
      {"file:///etc/passwd", 303, 1},
      {"", 303, 1},
  };
  std::size_t before = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(location = row.location);
    std::string steps;
    const HttpAnswer answer = post(requestTo(server.url()), options(), {}, noting(steps));
    EXPECT_EQ(answer.end, End::kFinished) << answer.reason;
    EXPECT_EQ(answer.status, row.status);
    EXPECT_EQ(steps, row.status == 200 ? "SRD" : "SR");
    ASSERT_TRUE(server.waitForRequests(before + row.requests));
    EXPECT_EQ(server.requests().size(), before += row.requests);
  }
  EXPECT_EQ(server.requests()[1],
            "GET /last?x=y HTTP/1.1\r\nHost: 127.0.0.1:" + self + "\r\nConnection: close\r\n\r\n");
  EXPECT_TRUE(elsewhere.requests().empty());
}

TEST(HttpClient, GoesThroughTheProxyOfTheEnvironment) {
  const RecordingServer proxy(answering(kBodyEnd, kOk));
  ::setenv("http_proxy", proxy.url().c_str(), 1);
  ::unsetenv("NO_PROXY");
  ::unsetenv("no_proxy");
  const HttpAnswer answer = post(requestTo("http://service.test/path"), options(), {});
  ::unsetenv("http_proxy");
  EXPECT_EQ(answer.end, End::kFinished) << answer.reason;
  ASSERT_TRUE(proxy.waitForRequests(1));
  EXPECT_TRUE(proxy.requests()[0].starts_with("POST http://service.test/path HTTP/1.1\r\n"));
}

TEST(HttpClient, WhatCannotBeReachedFails) {
  int closedPort = 0;
  {
    const RecordingServer gone([](Peer&) { return std::string(); });
    closedPort = gone.port();
  }
  for (const std::string& url :
       {"http://127.0.0.1:" + std::to_string(closedPort), std::string("http://name.invalid/"),
        std::string("not an address"), std::string("ftp://127.0.0.1/"), std::string("http://"),
        std::string("http://user:secret@127.0.0.1/"), std::string("http://a:99999/"),
        std::string("file:///etc/passwd"), std::string()}) {
    const HttpAnswer answer = post(requestTo(url), options(), {});
    EXPECT_EQ(answer.end, End::kFailed) << url;
    EXPECT_FALSE(answer.reason.empty());
  }
}

// While it waits for the answer, while it sends, and before it has begun.
TEST(HttpClient, AStopEndsItWhereverItIs) {
  std::atomic<int> read = 0;
  const RecordingServer waits(silent(kBodyEnd, read));
  const RecordingServer hears(deaf);
  for (const HttpRequest& request :
       {requestTo(waits.url()), requestTo(hears.url(), std::string(std::size_t{32} << 20, 'x'))}) {
    std::stop_source stop;
    std::promise<void> began;
    bool hasBegun = false;
    auto answer = std::async(std::launch::async, [&] {
      return post(request, options(std::chrono::minutes(5)), stop.get_token(), [&](HttpStep) {
        if (!std::exchange(hasBegun, true)) began.set_value();
      });
    });
    ASSERT_EQ(began.get_future().wait_for(std::chrono::minutes(1)), std::future_status::ready);
    stop.request_stop();
    ASSERT_EQ(answer.wait_for(std::chrono::minutes(1)), std::future_status::ready);
    EXPECT_EQ(answer.get().end, End::kCancelled);
    EXPECT_EQ(post(request, options(), stop.get_token()).end, End::kCancelled);
  }
}

// Sends while the event loop serves the other side.
HttpAnswer postBeside(const std::string& url, const HttpOptions& options) {
  const HttpRequest request{.url = url, .fields = {}, .bodySize = 6, .body = textSource("secret")};
  auto answer = std::async(std::launch::async, [&] { return post(request, options, {}); });
  EXPECT_TRUE(runUntil(
      [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  return answer.get();
}

// A server with a certificate for localhost that nobody has signed but itself.
class TlsServer {
 public:
  TlsServer() {
    const auto made =
        runProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                    folder_.file("key"), "-out", folder_.file("cert"), "-days", "2", "-subj",
                    "/CN=localhost", "-addext", "subjectAltName=DNS:localhost"});
    EXPECT_EQ(made.exitCode, 0) << made.errors;
    QFile certificateFile(QString::fromStdString(folder_.file("cert")));
    QFile keyFile(QString::fromStdString(folder_.file("key")));
    EXPECT_TRUE(certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(&certificateFile));
    configuration.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa));
    server_.setSslConfiguration(configuration);
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] {
      QTcpSocket* socket = server_.nextPendingConnection();
      QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
        received += socket->readAll().toStdString();
        if (!received.ends_with("secret")) return;
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
      });
    });
  }

  std::string url(const std::string& host) const {
    return "https://" + host + ':' + std::to_string(server_.serverPort()) + '/';
  }
  std::string certificate() const { return folder_.file("cert"); }

  std::string received;

 private:
  const ScratchFolder folder_;
  QSslServer server_;
};

TEST(Tls, SendsOnlyToACertificateThatIsTrustedForTheHost) {
  ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
  TlsServer server;
  HttpOptions trusting;
  trusting.certificates = server.certificate();

  const HttpAnswer unknown = postBeside(server.url("localhost"), {});
  EXPECT_EQ(unknown.end, End::kFailed);
  EXPECT_FALSE(unknown.reason.empty());
  EXPECT_EQ(postBeside(server.url("127.0.0.1"), trusting).end, End::kFailed);
  EXPECT_EQ(server.received, "");

  const HttpAnswer trusted = postBeside(server.url("localhost"), trusting);
  EXPECT_EQ(trusted.end, End::kFinished) << trusted.reason;
  EXPECT_TRUE(server.received.starts_with("POST / HTTP/1.1\r\nHost: localhost"));
}

TEST(Tls, ABrokenHandshakeEndsTheRequestAndNothingIsSentInTheClear) {
  for (const std::string& nonsense :
       {std::string("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"), std::string(5000, '\x16'),
        std::string("\x15\x03\x03\x00\x02\x02\x28", 7), std::string()}) {
    const RecordingServer server([&](Peer& peer) {
      peer.send(nonsense);
      return nonsense.empty() ? std::string() : peer.readUntil("secret");
    });
    const std::string url = "https://localhost:" + std::to_string(server.port());
    EXPECT_EQ(postBeside(url, {}).end, End::kFailed);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requests().front().find("secret"), std::string::npos);
  }
}

}  // namespace
}  // namespace velmara
