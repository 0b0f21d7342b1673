#include "services/http_client.h"

#include <gtest/gtest.h>

#include <future>

#include "support/recording_server.h"

namespace velmara {
namespace {

using testing_support::answering;
using testing_support::kOk;
using testing_support::Peer;
using testing_support::RecordingServer;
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

// What an exchange told, a letter for each step: Sent, Response, Data.
struct Told {
  std::string steps;
  std::function<void(HttpStep)> listener() {
    return [this](HttpStep step) { steps += "SRD"[static_cast<int>(step)]; };
  }
  std::string withoutRepeats() const {
    std::string once;
    for (const char step : steps) {
      if (once.empty() || once.back() != step) once += step;
    }
    return once;
  }
};

HttpOptions options(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  HttpOptions options;
  options.timeout = timeout;
  return options;
}

std::string chunks(int count, const std::string& chunk) {
  std::string all;
  for (int i = 0; i < count; ++i) all += chunk;
  return all;
}

TEST(HttpClient, AnswersOfManyKindsEndInOneOutcome) {
  struct Case {
    const char* name;
    std::function<void(Peer&)> answer;
    End end;
    const char* steps;
    const char* body;
  };
  const auto sends = [](std::string text) {
    return [text = std::move(text)](Peer& peer) { peer.send(text); };
  };
  const std::string head = "HTTP/1.1 200 OK\r\n";
  const Case cases[] = {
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
  };
  for (const Case& it : cases) {
    const RecordingServer server([&](Peer& peer) {
      std::string request = peer.readUntil(kBodyEnd);
      it.answer(peer);
      return request;
    });
    Told told;
    const HttpAnswer answer = post(requestTo(server.url()), options(), {}, told.listener());
    EXPECT_EQ(answer.end, it.end) << it.name << ": " << answer.reason;
    EXPECT_EQ(answer.body, it.body) << it.name;
    EXPECT_EQ(told.withoutRepeats(), it.steps) << it.name;
    EXPECT_EQ(answer.reason.empty(), it.end == End::kFinished) << it.name;
    EXPECT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requests().size(), 1U) << it.name;
  }
}

TEST(HttpClient, AResetIsNoEnd) {
  for (const char* before : {"", "HTTP/1.0 200 OK\r\n\r\nabc"}) {
    const RecordingServer server([&](Peer& peer) {
      std::string request = peer.readUntil(kBodyEnd);
      peer.send(before);
      peer.reset();
      return request;
    });
    EXPECT_EQ(post(requestTo(server.url()), options(), {}).end, End::kFailed);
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
  Told told;
  const HttpAnswer answer = post(requestTo(server.url()), options(), {}, told.listener());
  EXPECT_EQ(answer.end, End::kFailed);
  EXPECT_EQ(answer.reason, "the answer is too long");
  EXPECT_EQ(told.steps, "SR" + chunks(16, "D"));
}

TEST(HttpClient, AServerThatStandsStillRunsIntoTheTimeOut) {
  const RecordingServer still([](Peer& peer) {
    peer.waitForClose();
    return std::string();
  });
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
    const HttpAnswer answer = post(request, options(std::chrono::milliseconds(150)), {});
    EXPECT_EQ(answer.end, End::kFailed);
    EXPECT_EQ(answer.reason, "timed out");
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
  const HttpAnswer answer = post(request, options(), {});
  EXPECT_EQ(answer.end, End::kFailed);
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
  struct Case {
    std::string location;
    int status;
    std::size_t requests;
  };
  std::size_t before = 0;
  for (const Case& it : std::initializer_list<Case>{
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
       }) {
    location = it.location;
    Told told;
    const HttpAnswer answer = post(requestTo(server.url()), options(), {}, told.listener());
    EXPECT_EQ(answer.end, End::kFinished) << it.location << answer.reason;
    EXPECT_EQ(answer.status, it.status) << it.location;
    EXPECT_EQ(told.steps, it.status == 200 ? "SRD" : "SR") << it.location;
    ASSERT_TRUE(server.waitForRequests(before + it.requests)) << it.location;
    EXPECT_EQ(server.requests().size(), before + it.requests) << it.location;
    before += it.requests;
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
  const RecordingServer waits(testing_support::silent(kBodyEnd, read));
  const RecordingServer deaf([](Peer& peer) {
    peer.waitForClose();
    return std::string();
  });
  for (const HttpRequest& request :
       {requestTo(waits.url()), requestTo(deaf.url(), std::string(std::size_t{32} << 20, 'x'))}) {
    std::stop_source stop;
    std::promise<void> began;
    bool hasBegun = false;
    auto answer = std::async(std::launch::async, [&] {
      return post(request, options(std::chrono::minutes(5)), stop.get_token(), [&](HttpStep) {
        if (!std::exchange(hasBegun, true)) began.set_value();
      });
    });
    ASSERT_EQ(began.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    stop.request_stop();
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(answer.get().end, End::kCancelled);
    EXPECT_EQ(post(request, options(), stop.get_token()).end, End::kCancelled);
  }
}

}  // namespace
}  // namespace velmara
