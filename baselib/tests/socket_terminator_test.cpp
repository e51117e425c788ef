// Reads up to a terminator over a loopback pair: terminators split across
// writes and across earlier and new data, full buffers, idle and closing
// peers, zero bytes in the data, and refused arguments.
#include "socket_fixture.h"

#include <gravik/socket.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace sockettest;

namespace {

// Sends the pieces with a pause between them, so that they arrive in
// separate reads.
class SlowWriter {
public:
    // The lambda takes its own copy of the pieces, so the caller's vector may go away. The socket
    // is held by reference, so it must outlive the writer; every test here creates the writer
    // inside an inner block of the fixture's lifetime.
    SlowWriter(CTcpSocket& s, std::vector<std::string> pieces)
        : m_thread([&s, pieces] {
              for (const auto& p : pieces) {
                  s.Send(p.data(), p.size(), 0);
                  // The 80 ms pause lets each piece reach the peer on its own. Back-to-back sends
                  // could be merged into one read, and then the split cases would not be
                  // exercised.
                  std::this_thread::sleep_for(std::chrono::milliseconds(80));
              }
          })
    {
    }
    // Joining here means that leaving the test's inner block waits until every piece has been
    // sent, even when the read returned earlier.
    ~SlowWriter() { m_thread.join(); }

private:
    std::thread m_thread;
};

// One split case. The pieces are sent one at a time, and the offset counts from the start of the
// receive buffer.
struct SplitCase {
    std::vector<std::string> pieces;
    const char* terminator;
    int offset;  // of the terminator in the data
};

// The fixture supplies the connected client and peer; the parameter supplies one split case.
class TerminatorStr : public TcpPair, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(TerminatorStr, FoundAcrossWrites)
{
    const auto& c = GetParam();
    std::string all;
    for (const auto& p : c.pieces)
        all += p;
    // The buffer is filled with '#' so that any byte the read did not write stays visible. The
    // full 64 is passed as the size.
    std::vector<char> buf(64, '#');
    // Both outputs start at values the call must overwrite, so the checks prove that they were
    // set.
    int received = -1;
    char* found = nullptr;
    bool ok;
    {
        // The writer sends while the read waits. The block closes before the checks, so every
        // piece has been sent by then.
        SlowWriter w(client, c.pieces);
        // A null earlier-bytes pointer makes the search cover only newly received data. The
        // time-out is 2000 ms.
        ok = peer.ReadForTerminalStr(buf.data(), 64, 2000, c.terminator, received, nullptr, found);
    }
    ASSERT_TRUE(ok);
    ASSERT_NE(found, nullptr);
    // Example: with pieces "AB\r" and "\nCD", the '\r' at offset 2 arrives in one read and the
    // '\n' in the next, so the match has to span reads.
    EXPECT_EQ(found - buf.data(), c.offset);
    EXPECT_EQ(std::memcmp(found, c.terminator, std::strlen(c.terminator)), 0);
    // The count may run past the terminator, because one read can take bytes that follow it.
    // "line\r\n" gives at least 4 + 2 = 6.
    EXPECT_GE(received, c.offset + static_cast<int>(std::strlen(c.terminator)));
    // Whatever was received is a prefix of all the pieces joined in order.
    EXPECT_EQ(std::string(buf.data(), received), all.substr(0, received));
    // The string form writes a zero byte just after the received bytes.
    EXPECT_EQ(buf[received], '\0');
}

// "EEE" then "ND" puts the match at offset 2 after two false starts on 'E'. The last case puts a
// zero byte at offset 1, which shows the search does not stop at zero bytes.
INSTANTIATE_TEST_SUITE_P(Splits, TerminatorStr,
                         ::testing::Values(SplitCase{{"AB\r", "\nCD"}, "\r\n", 2},
                                           SplitCase{{"OK", "\r", "\n"}, "\r\n", 2},
                                           SplitCase{{"line\r\n"}, "\r\n", 4},
                                           SplitCase{{"ab", "cEN", "D", "xyz"}, "END", 3},
                                           SplitCase{{"E", "N", "D"}, "END", 0},
                                           SplitCase{{"EEE", "ND"}, "END", 2},
                                           SplitCase{{std::string("a\0b", 3), "\r\n"}, "\r\n", 3}));

TEST_F(TcpPair, TerminatorInTheEarlierBytesNeedsNoRead)
{
    // The caller keeps "xy\r\nz" in front of the buffer in one block.
    std::vector<char> block(5 + 16, '#');
    // The five earlier bytes sit directly in front of the 16-byte buffer, in the same block.
    std::memcpy(block.data(), "xy\r\nz", 5);
    char* buffer = block.data() + 5;
    int received = -1;
    char* found = nullptr;
    // Passing the block start as the earlier-bytes pointer makes the search begin there. The
    // terminator already lies at offset 2, so the call succeeds without receiving anything.
    ASSERT_TRUE(peer.ReadForTerminalStr(buffer, 16, 1000, "\r\n", received, block.data(), found));
    EXPECT_EQ(found, block.data() + 2);
    EXPECT_EQ(received, 0);
    // A zero byte is still written at the buffer's start when nothing is received.
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(TcpPair, TerminatorSplitBetweenEarlierBytesAndNewData)
{
    std::vector<char> block(4 + 16, '#');
    // The earlier bytes end in '\r', and the new data begin with '\n'.
    std::memcpy(block.data(), "abc\r", 4);
    char* buffer = block.data() + 4;
    ASSERT_EQ(client.Send("\nrest", 5, 0), 5);
    int received = -1;
    char* found = nullptr;
    ASSERT_TRUE(peer.ReadForTerminalStr(buffer, 16, 1000, "\r\n", received, block.data(), found));
    // The match starts in the earlier bytes, at the '\r' (block + 3). The count covers only the
    // five new bytes.
    EXPECT_EQ(found, block.data() + 3);
    EXPECT_EQ(received, 5);

    // The bytes form does the same with an offset. The offset counts from the buffer start, so a
    // match that begins in the earlier bytes gives a negative value.
    unsigned char bytes[4 + 16] = {'a', 'b', 'c', 0x0D};
    ASSERT_EQ(client.Send("\nmore", 5, 0), 5);
    const unsigned char crlf[] = {0x0D, 0x0A};
    int offset = 0;
    ASSERT_TRUE(peer.ReadForTerminalBytes(bytes + 4, 16, 1000, crlf, 2, received, bytes, offset));
    EXPECT_EQ(offset, -1);  // one byte before the buffer
    EXPECT_EQ(received, 5);
}

TEST_F(TcpPair, FullBufferStopsWithoutWritingPastIt)
{
    // Ten bytes, none of them part of the terminator.
    ASSERT_EQ(client.Send("0123456789", 10, 0), 10);
    // The buffer has 8 usable bytes plus 8 guard bytes, all set to '#'.
    std::vector<char> buf(8 + 8, '#');
    int received = -1;
    // A non-null sentinel, so the check below shows that the failed call sets the pointer to null.
    char* found = reinterpret_cast<char*>(1);
    EXPECT_FALSE(peer.ReadForTerminalStr(buf.data(), 8, 1000, "\r\n", received, nullptr, found));
    EXPECT_EQ(received, 7);  // room is kept for the zero byte
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(std::string(buf.data(), 7), "0123456");
    EXPECT_EQ(buf[7], '\0');
    for (std::size_t i = 8; i < buf.size(); ++i)
        EXPECT_EQ(buf[i], '#') << i;

    // Example: 7 of the 10 bytes were taken above, so "789" is still queued. The bytes form fills
    // its whole size of 3, keeps no room for a zero byte, and leaves every guard byte as '#'.
    std::vector<unsigned char> bytes(8 + 8, '#');
    const unsigned char end[] = {'!'};
    // The offset starts at 5 to show that a failed search resets it to -1.
    int offset = 5;
    EXPECT_FALSE(
        peer.ReadForTerminalBytes(bytes.data(), 3, 1000, end, 1, received, nullptr, offset));
    EXPECT_EQ(received, 3);
    EXPECT_EQ(offset, -1);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "789");
    for (std::size_t i = 3; i < bytes.size(); ++i)
        EXPECT_EQ(bytes[i], '#') << i;
}

TEST_F(TcpPair, IdlePeerTimesOut)
{
    ASSERT_EQ(client.Send("partial", 7, 0), 7);
    char buf[32];
    int received = -1;
    char* found = nullptr;
    const auto start = std::chrono::steady_clock::now();
    // Passing the buffer itself as the earlier-bytes pointer means there are no earlier bytes.
    EXPECT_FALSE(peer.ReadForTerminalStr(buf, sizeof buf, 200, "\n", received, buf, found));
    const long long ms = ElapsedMs(start);
    // The seven bytes that did arrive are still reported after the time-out.
    EXPECT_EQ(received, 7);
    // The 190 ms bound leaves some timer slack below the 200 ms time-out.
    EXPECT_GE(ms, 190);
    EXPECT_LT(ms, 2000);
}

TEST_F(TcpPair, ClosingPeerEndsTheReadBeforeTheTimeout)
{
    ASSERT_EQ(client.Send("no end", 6, 0), 6);
    // The client closes after sending data that has no terminator.
    client.CloseSocket();
    unsigned char buf[32];
    const unsigned char end[] = {'\n'};
    int received = -1, offset = 0;
    const auto start = std::chrono::steady_clock::now();
    // The time-out is 10000 ms, so only the peer's close can end the call within the 2000 ms bound
    // below.
    EXPECT_FALSE(peer.ReadForTerminalBytes(buf, sizeof buf, 10000, end, 1, received, buf, offset));
    EXPECT_EQ(received, 6);
    EXPECT_LT(ElapsedMs(start), 2000);
}

TEST_F(TcpPair, BytesTerminatorSplitAndNoZeroWritten)
{
    // The three-byte terminator is split: its first byte ends the first piece, and its other two
    // begin the second.
    const std::string a("\x01\x02\xAA", 3), b("\xBB\xCC\x07", 3);
    std::vector<unsigned char> buf(32, '#');
    const unsigned char end[] = {0xAA, 0xBB, 0xCC};
    int received = -1, offset = 0;
    bool ok;
    {
        SlowWriter w(client, {a, b});
        ok = peer.ReadForTerminalBytes(buf.data(), 32, 2000, end, 3, received, nullptr, offset);
    }
    ASSERT_TRUE(ok);
    EXPECT_EQ(offset, 2);
    EXPECT_EQ(received, 6);
    // The bytes form writes no zero byte after the six received bytes, unlike the string form.
    EXPECT_EQ(buf[6], '#');
}

TEST_F(TcpPair, RefusedArguments)
{
    char buf[16];
    unsigned char bytes[16];
    const unsigned char end[] = {'\n'};
    // Both outputs start at 5 so the resets can be seen.
    int received = 5, offset = 5;
    char* found = buf;
    // A null buffer is refused, and the outputs are reset to 0 and null.
    EXPECT_FALSE(peer.ReadForTerminalStr(nullptr, 16, 100, "\n", received, nullptr, found));
    EXPECT_EQ(received, 0);
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(peer.ReadForTerminalStr(buf, 0, 100, "\n", received, nullptr, found));
    EXPECT_FALSE(peer.ReadForTerminalStr(buf, 16, 100, "", received, nullptr, found));
    EXPECT_FALSE(peer.ReadForTerminalStr(buf, 16, 100, nullptr, received, nullptr, found));
    // An earlier-bytes pointer that lies after the buffer start is refused. It must be at or
    // before the buffer.
    EXPECT_FALSE(peer.ReadForTerminalStr(buf, 16, 100, "\n", received, buf + 1, found));
    EXPECT_FALSE(peer.ReadForTerminalBytes(bytes, 16, 100, end, 0, received, nullptr, offset));
    EXPECT_FALSE(peer.ReadForTerminalBytes(bytes, 16, 100, nullptr, 1, received, nullptr, offset));
    // The same placement rule holds for the bytes form, and the refusal leaves the offset at -1.
    EXPECT_FALSE(peer.ReadForTerminalBytes(bytes, 16, 100, end, 1, received, bytes + 2, offset));
    EXPECT_EQ(offset, -1);
    // This object is constructed without a socket, so the read must fail.
    CTcpSocket none(false);
    EXPECT_FALSE(none.ReadForTerminalStr(buf, 16, 100, "\n", received, nullptr, found));
}

}  // namespace
