// Whole-buffer transfers and length-prefixed messages over a loopback pair:
// 10 MB both ways, idle time-outs, keep-running flags, and hostile peers (a
// length larger than the buffer, half a message then silence, a reset).
#include "socket_fixture.h"

#include <gravik/socket.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace sockettest;

namespace {

// Builds a deterministic pseudo-random buffer from a seed. Each step updates a 32-bit state and
// keeps its top 8 bits, so seeds 1 and 2 give different buffers and crossed directions would be
// noticed.
std::vector<char> Pattern(std::size_t n, unsigned seed)
{
    std::vector<char> v(n);
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& c : v) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return v;
}

// Fills the client's send path until nothing more fits, so that the next
// send must wait.
void FillUntilBlocked(CTcpSocket& s)
{
    // Non-blocking 64 KiB sends run until one returns 0 or less, capped at 10000 tries. Blocking
    // mode is then restored, so the next send must wait.
    s.SetBlockMode(false);
    std::vector<char> chunk(65536, 'z');
    for (int i = 0; i < 10000 && s.Send(chunk.data(), chunk.size(), 0) > 0; ++i) {
    }
    s.SetBlockMode(true);
}

// ---- whole buffers ----

TEST_F(TcpPair, TenMegabytesEachWayAtOnce)
{
    // 10 MiB each way, far more than the socket buffers can hold.
    constexpr std::size_t kSize = 10 * 1024 * 1024;
    const auto up = Pattern(kSize, 1);
    const auto down = Pattern(kSize, 2);
    std::vector<char> gotUp(kSize), gotDown(kSize);
    bool running = true;
    unsigned int sentUp = 0, sentDown = 0, recvUp = 0, recvDown = 0;
    bool okSentUp = false, okSentDown = false, okRecvUp = false;

    // All four transfers run at once. Sending 10 MiB one way with no reader on the other end would
    // block on full buffers.
    std::thread sender([&] { okSentUp = client.Send_n(up.data(), kSize, sentUp, &running); });
    std::thread receiver(
        [&] { okRecvUp = peer.Receive_n_timeout(gotUp.data(), kSize, 5000, recvUp, &running); });
    std::thread backSender(
        [&] { okSentDown = peer.Send_n_timeout(down.data(), kSize, 5000, sentDown, nullptr); });
    // The client's receive runs on the test thread while the other three transfers run on their
    // own threads.
    const bool okRecvDown = client.Receive_n(gotDown.data(), kSize, recvDown, nullptr);
    sender.join();
    receiver.join();
    backSender.join();

    EXPECT_TRUE(okSentUp && okSentDown && okRecvUp && okRecvDown);
    EXPECT_EQ(sentUp, kSize);
    EXPECT_EQ(recvUp, kSize);
    EXPECT_EQ(sentDown, kSize);
    EXPECT_EQ(recvDown, kSize);
    EXPECT_TRUE(gotUp == up);
    EXPECT_TRUE(gotDown == down);
}

TEST_F(TcpPair, ZeroLengthIsDoneAtOnceAndNullDataIsRefused)
{
    unsigned int n = 9;
    // A length of 0 is done at once, even with null data, and reports 0.
    EXPECT_TRUE(client.Send_n(nullptr, 0, n, nullptr));
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(peer.Receive_n_timeout(nullptr, 0, 0, n, nullptr));
    // Null data with a length of 5 is refused on both sides.
    EXPECT_FALSE(client.Send_n(nullptr, 5, n, nullptr));
    EXPECT_FALSE(peer.Receive_n(nullptr, 5, n, nullptr));
}

TEST_F(TcpPair, SendTimeoutZeroOnAFullSocketWaitsOneSlice)
{
    // Once the client's send path is full, any new data has to wait.
    FillUntilBlocked(client);
    unsigned int sent = 99;
    const auto start = std::chrono::steady_clock::now();
    // A time-out of 0 still waits one slice of about 50 ms, then fails having sent nothing. The 45
    // ms bound allows for slack.
    EXPECT_FALSE(client.Send_n_timeout("abc", 3, 0, sent, nullptr));
    const long long ms = ElapsedMs(start);
    EXPECT_EQ(sent, 0u);
    EXPECT_GE(ms, 45);
    EXPECT_LT(ms, 1000);
}

TEST_F(TcpPair, ReceiveTimeoutReportsWhatArrived)
{
    ASSERT_EQ(client.Send("abc", 3, 0), 3);
    char buf[10];
    unsigned int got = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(peer.Receive_n_timeout(buf, sizeof buf, 120, got, nullptr));
    const long long ms = ElapsedMs(start);
    // The three bytes that did arrive are reported even though the call failed.
    EXPECT_EQ(got, 3u);
    EXPECT_EQ(std::string(buf, 3), "abc");
    EXPECT_GE(ms, 140);  // three empty 50-ms slices, plus the first round
    EXPECT_LT(ms, 2000);
}

TEST_F(TcpPair, PeerClosingMidwayGivesTheCountSoFar)
{
    ASSERT_EQ(client.Send("12345", 5, 0), 5);
    // The client closes after 5 of the 10 requested bytes.
    client.CloseSocket();
    char buf[10];
    unsigned int got = 0;
    EXPECT_FALSE(peer.Receive_n(buf, sizeof buf, got, nullptr));
    EXPECT_EQ(got, 5u);
}

TEST_F(TcpPair, PeerResetFailsSendAndReceive)
{
    // The reset comes before any data, so the receive reports 0.
    client.SetNoLinger();
    client.CloseSocket();
    char buf[10];
    unsigned int got = 7;
    EXPECT_FALSE(peer.Receive_n(buf, sizeof buf, got, nullptr));
    EXPECT_EQ(got, 0u);
    std::vector<char> data(1 << 20, 'q');
    unsigned int sent = 0;
    EXPECT_FALSE(peer.Send_n(data.data(), data.size(), sent, nullptr));
    // The 1 MiB send fails before all of it is delivered.
    EXPECT_LT(sent, data.size());
}

// Each keep-running form, stopped by a flag that turns false while it waits.
struct StopCase {
    // The name becomes the test's suffix. Each call asks for 8 bytes, or for a 4-byte header, so
    // the 3 bytes sent leave it waiting.
    const char* name;
    bool (*call)(CTcpSocket&, char*, unsigned int&, bool*);
};

const StopCase kStopCases[] = {
    {"Receive_n",
     [](CTcpSocket& s, char* b, unsigned int& n, bool* f) { return s.Receive_n(b, 8, n, f); }},
    {"Receive_n_timeout", [](CTcpSocket& s, char* b, unsigned int& n,
                             bool* f) { return s.Receive_n_timeout(b, 8, 60000, n, f); }},
    {"Receive_n_ex",
     [](CTcpSocket& s, char* b, unsigned int& n, bool* f) {
         return s.Receive_n_ex(b, 8, n, {nullptr, f});
     }},
    {"Receive_n_timeout_ex",
     [](CTcpSocket& s, char* b, unsigned int& n, bool* f) {
         static bool always = true;
         return s.Receive_n_timeout_ex(b, 8, 60000, n, {&always, f});
     }},
    {"AutoReceiveMsg", [](CTcpSocket& s, char* b, unsigned int& n,
                          bool* f) { return s.AutoReceiveMsg(b, 64, n, false, true, f); }},
};

class StopByFlag : public TcpPair, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopByFlag, WithinASlice)
{
    ASSERT_EQ(client.Send("abc", 3, 0), 3);
    char buf[64];
    unsigned int n = 0;
    bool running = true;
    const auto start = std::chrono::steady_clock::now();
    bool ok;
    {
        FlagClearer clear(running, 150);
        ok = GetParam().call(peer, buf, n, &running);
    }
    const long long ms = ElapsedMs(start);
    EXPECT_FALSE(ok);
    // The three bytes read before the flag was cleared are still reported.
    EXPECT_EQ(n, 3u);
    EXPECT_GE(ms, 150);
    EXPECT_LT(ms, 1500);

    bool stopped = false;  // false from the start: nothing is read
    n = 9;
    // The count is reset from 9 to 0 even when the flag is already false.
    EXPECT_FALSE(GetParam().call(peer, buf, n, &stopped));
    EXPECT_EQ(n, 0u);
}

INSTANTIATE_TEST_SUITE_P(Forms, StopByFlag, ::testing::ValuesIn(kStopCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TcpPair, SendStopsWhenTheFlagTurnsFalse)
{
    FillUntilBlocked(client);
    bool running = true;
    std::vector<char> data(1 << 20, 'p');
    unsigned int sent = 0;
    const auto start = std::chrono::steady_clock::now();
    bool ok;
    {
        FlagClearer clear(running, 150);
        // A 1 MiB send into a full path waits until the flag is cleared after 150 ms.
        ok = client.Send_n_ex(data.data(), data.size(), sent, {&running});
    }
    EXPECT_FALSE(ok);
    EXPECT_LT(sent, data.size());
    EXPECT_LT(ElapsedMs(start), 1500);
}

// ---- length-prefixed messages ----

std::string Header(std::uint32_t length, bool networkOrder)
{
    // The 4-byte length is taken straight from the integer's bytes, in host order or in network
    // order after htonl.
    if (networkOrder) length = htonl(length);
    return std::string(reinterpret_cast<const char*>(&length), 4);
}

// When includesHeader is true, the header field counts its own 4 bytes. Otherwise the whole
// message is field + 4, for example 10 becomes 14.
struct MessageCase {
    bool networkOrder;
    bool includesHeader;
    std::uint32_t field;    // the length written in the header
    unsigned int expected;  // the whole message as reported
};

class AutoReceive : public TcpPair, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(AutoReceive, ReadsOneMessageAndNoMore)
{
    const auto& c = GetParam();
    const std::string body = "0123456789ABCDEF";
    // Example: {true, true, 4, 4} gives a body length of 0, a message that is only its header.
    const unsigned int bodyLength = c.expected - 4;
    // "NEXT" follows the message, to show that the read stops at its end.
    std::string wire = Header(c.field, c.networkOrder) + body.substr(0, bodyLength) + "NEXT";
    ASSERT_EQ(client.Send(wire.data(), wire.size(), 0), static_cast<int>(wire.size()));

    // Passing exactly the expected size shows that a message filling the whole buffer is accepted.
    // The one extra byte is a guard.
    std::vector<char> buf(c.expected + 1, '#');
    unsigned int received = 0;
    ASSERT_TRUE(peer.AutoReceiveMsg(buf.data(), c.expected, received, c.includesHeader,
                                    c.networkOrder, nullptr));
    EXPECT_EQ(received, c.expected);
    // The buffer holds the header first, so the body starts at offset 4.
    EXPECT_EQ(std::string(buf.data() + 4, bodyLength), body.substr(0, bodyLength));
    EXPECT_EQ(buf[c.expected], '#');
    char next[4];
    unsigned int n = 0;
    // The trailing bytes are still queued, so nothing past the message was read.
    ASSERT_TRUE(peer.Receive_n_timeout(next, 4, 1000, n, nullptr));
    EXPECT_EQ(std::string(next, 4), "NEXT");
}

// {false, false, 0, 4} is an empty body with a host-order header. {true, false, 16, 20} is the
// full 16-byte body.
INSTANTIATE_TEST_SUITE_P(
    Orders, AutoReceive,
    ::testing::Values(MessageCase{true, true, 10, 10}, MessageCase{true, false, 10, 14},
                      MessageCase{false, true, 10, 10}, MessageCase{false, false, 10, 14},
                      MessageCase{true, true, 4, 4}, MessageCase{false, false, 0, 4},
                      MessageCase{true, false, 16, 20}));

struct RefusedCase {
    const char* name;
    bool includesHeader;
    std::uint32_t field;
    unsigned int size;
};

class AutoReceiveRefuses : public TcpPair, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(AutoReceiveRefuses, WithoutReadingTheBodyOrOverrunning)
{
    const auto& c = GetParam();
    // The header is in network order and is followed by four body bytes.
    const std::string wire = Header(c.field, true) + "body";
    ASSERT_EQ(client.Send(wire.data(), wire.size(), 0), 8);
    std::vector<char> buf(c.size + 16, '#');
    unsigned int received = 0;
    EXPECT_FALSE(
        peer.AutoReceiveMsg(buf.data(), c.size, received, c.includesHeader, true, nullptr));
    // Only the header was taken. Every byte from index 4 on, the guard area included, is
    // untouched.
    EXPECT_EQ(received, 4u);
    for (std::size_t i = 4; i < buf.size(); ++i)
        ASSERT_EQ(buf[i], '#') << i;
    char rest[4];
    unsigned int n = 0;
    ASSERT_TRUE(peer.Receive_n_timeout(rest, 4, 1000, n, nullptr));  // the body is still queued
    EXPECT_EQ(std::string(rest, 4), "body");
}

// Example with a 64-byte buffer and no self-count: a field of 61 needs 65 bytes, one too many. A
// self-counting 65 also exceeds 64. 0xFFFFFFFF plus 4 would wrap to 3 in 32 bits, and 0xFFFFFFFC
// to 0; both are refused. A self-count below 4 cannot even cover the header.
INSTANTIATE_TEST_SUITE_P(Lengths, AutoReceiveRefuses,
                         ::testing::Values(RefusedCase{"LargerThanBuffer", false, 100, 64},
                                           RefusedCase{"OneByteTooMany", false, 61, 64},
                                           RefusedCase{"CountingHeaderTooLarge", true, 65, 64},
                                           RefusedCase{"WrapsRoundWithoutHeader", false,
                                                       0xFFFFFFFFu, 64},
                                           RefusedCase{"WrapsRoundBy4", false, 0xFFFFFFFCu, 64},
                                           RefusedCase{"SelfCountBelowHeader", true, 3, 64},
                                           RefusedCase{"SelfCountZero", true, 0, 64}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TcpPair, AutoReceiveWithABufferSmallerThanTheHeaderReadsNothing)
{
    ASSERT_EQ(client.Send("\0\0\0\1x", 5, 0), 5);
    char buf[3 + 8];
    std::memset(buf, '#', sizeof buf);
    unsigned int received = 5;
    // A 3-byte buffer cannot hold the 4-byte header, so the call is refused before reading, with
    // received 0 and the buffer untouched.
    EXPECT_FALSE(peer.AutoReceiveMsg(buf, 3, received, false, true, nullptr));
    EXPECT_EQ(received, 0u);
    EXPECT_EQ(buf[0], '#');
    // A null buffer is also refused without reading, which leaves all five sent bytes queued.
    EXPECT_FALSE(peer.AutoReceiveMsg(nullptr, 64, received, false, true, nullptr));
    EXPECT_EQ(peer.CanReceive(0, 0), 1);  // all five bytes still queued
}

TEST_F(TcpPair, AutoReceiveHalfAMessageThenReset)
{
    const std::string wire = Header(10, true) + "abc";
    ASSERT_EQ(client.Send(wire.data(), wire.size(), 0), 7);
    // While the peer waits, the header plus "abc" (7 of the 14 bytes) are read. The reset comes
    // after 100 ms.
    std::thread resetter([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        client.SetNoLinger();
        client.CloseSocket();
    });
    char buf[64];
    unsigned int received = 0;
    bool running = true;
    const bool ok = peer.AutoReceiveMsg(buf, sizeof buf, received, false, true, &running);
    resetter.join();
    EXPECT_FALSE(ok);
    // The seven bytes read before the reset are reported.
    EXPECT_EQ(received, 7u);
}

TEST_F(TcpPair, AutoReceiveStalledAfterTheHeader)
{
    // A host-order header announcing 10 body bytes is sent alone, and then the sender goes silent.
    ASSERT_EQ(client.Send(Header(10, false).data(), 4, 0), 4);
    char buf[64];
    unsigned int received = 0;
    bool running = true;
    const auto start = std::chrono::steady_clock::now();
    bool ok;
    {
        // Only the flag, cleared after 150 ms, ends the wait. The header's 4 bytes are reported.
        FlagClearer clear(running, 150);
        ok = peer.AutoReceiveMsg(buf, sizeof buf, received, false, false, &running);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(received, 4u);
    EXPECT_LT(ElapsedMs(start), 1500);
}

}  // namespace
