// Load over loopback: one server thread accepts 200 concurrent clients and
// reads 100 length-prefixed messages from each with AutoReceiveMsg; every
// message must arrive exactly once, in order per connection, intact. The
// run is bounded in count and in time and prints its rate.
#include <gravik/socket.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The 200 clients are spread over 8 threads, 25 each, taking ids t, t+8, t+16 and so on.
constexpr int kClients = 200;
constexpr int kMessages = 100;
constexpr int kClientThreads = 8;
constexpr auto kDeadline = std::chrono::seconds(30);

unsigned char PayloadByte(std::uint32_t client, std::uint32_t seq, std::size_t i)
{
    // The cast keeps the low 8 bits; for client 2, seq 3, i 4 the byte is 62 + 21 + 4 = 87.
    return static_cast<unsigned char>(client * 31 + seq * 7 + i);
}

// Header (network order, body length), client id, sequence, payload.
std::vector<char> Message(std::uint32_t client, std::uint32_t seq)
{
    // Payloads run from 0 to 49 bytes, so a message is 12 to 61 bytes and fits the server's
    // 128-byte buffer. The length field counts the 8 id bytes plus the payload, not itself: seq 57
    // gives a payload of 7, a field of 15 and a 19-byte message.
    const std::size_t payload = seq % 50;
    std::vector<char> m(12 + payload);
    const std::uint32_t fields[3] = {htonl(static_cast<std::uint32_t>(8 + payload)), htonl(client),
                                     htonl(seq)};
    std::memcpy(m.data(), fields, 12);
    for (std::size_t i = 0; i < payload; ++i)
        m[12 + i] = static_cast<char>(PayloadByte(client, seq, i));
    return m;
}

TEST(SocketLoad, TwoHundredClientsAHundredMessagesEach)
{
    // Port 0 lets the system choose, read back by GetLocalInfo; the backlog of kClients + 16 lets
    // all 200 connections wait before the first accept.
    CTcpServerSocket server(0, kClients + 16, "127.0.0.1", true);
    std::string ip;
    unsigned short port = 0;
    ASSERT_TRUE(server.GetLocalInfo(ip, port));

    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + kDeadline;
    bool running = true;  // cleared when the deadline passes, so nothing waits past it

    // seen[client][seq] counts deliveries: 0 means missing, more than 1 duplicated. received and
    // accepted are plain ints written only by the server thread and read after it is joined.
    std::vector<std::vector<int>> seen(kClients, std::vector<int>(kMessages, 0));
    std::atomic<int> bad{0};
    std::atomic<int> outOfOrder{0};
    int received = 0;
    int accepted = 0;

    std::thread serverThread([&] {
        std::vector<CTcpSocket> peers;
        std::vector<int> nextSeq;
        // All clients are accepted before any reading starts; meanwhile the clients' messages wait
        // in the connections' buffers.
        while (accepted < kClients && std::chrono::steady_clock::now() < deadline) {
            if (server.CanReceive(0, 100000) != 1) continue;
            CTcpSocket p = server.Accept();
            if (!p.IsValidSocket()) continue;
            if (!server.IsAllowIP("127.0.0.1")) ++bad;
            peers.push_back(p);
            ++accepted;
        }
        // Connections whose client knows its id only after the first message.
        std::vector<int> owner(peers.size(), -1);
        char buf[128];
        const int total = kClients * kMessages;
        while (received < total && std::chrono::steady_clock::now() < deadline) {
            bool any = false;
            for (std::size_t i = 0; i < peers.size(); ++i) {
                // CanReceive(0, 0) does not wait, so one quiet connection cannot stall the rest of
                // the sweep.
                if (!peers[i].IsValidSocket() || peers[i].CanReceive(0, 0) != 1) continue;
                any = true;
                unsigned int got = 0;
                // A successful call leaves one whole message, header included, in buf with its
                // length in got, checked below as 12 + seq % 50.
                if (!peers[i].AutoReceiveMsg(buf, sizeof buf, got, false, true, &running)) {
                    peers[i].CloseSocket();  // end of stream or a broken message
                    continue;
                }
                std::uint32_t fields[2];
                std::memcpy(fields, buf + 4, 8);
                const std::uint32_t client = ntohl(fields[0]);
                const std::uint32_t seq = ntohl(fields[1]);
                // Ids and length are checked before seen is indexed with them.
                if (client >= static_cast<std::uint32_t>(kClients) ||
                    seq >= static_cast<std::uint32_t>(kMessages) || got != 12 + seq % 50) {
                    ++bad;
                    continue;
                }
                for (std::size_t k = 0; k < seq % 50; ++k)
                    if (static_cast<unsigned char>(buf[12 + k]) != PayloadByte(client, seq, k)) {
                        ++bad;
                        break;
                    }
                // Accept order need not match client ids, so a connection's first message fixes
                // its owner and later messages with a different id count as bad.
                if (owner[i] < 0) owner[i] = static_cast<int>(client);
                if (owner[i] != static_cast<int>(client)) ++bad;
                // One connection carries one client's messages in sequence, so seq must arrive
                // after seq - 1 has been seen.
                if (seq != 0 && seen[client][seq - 1] == 0) ++outOfOrder;
                ++seen[client][seq];
                ++received;
            }
            if (!any) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (auto& p : peers)
            p.CloseSocket();
    });

    std::vector<std::thread> clients;
    std::atomic<int> sendFailures{0};
    for (int t = 0; t < kClientThreads; ++t) {
        clients.emplace_back([&, t] {
            std::vector<CTcpSocket> conns;
            std::vector<std::uint32_t> ids;
            for (int c = t; c < kClients; c += kClientThreads) {
                CTcpSocket s;
                if (!s.Connect("127.0.0.1", port, 10, true, &running)) {
                    ++sendFailures;
                    s.CloseSocket();
                    continue;
                }
                conns.push_back(s);
                ids.push_back(static_cast<std::uint32_t>(c));
            }
            // Each thread sends sequence number seq to all its connections before seq + 1,
            // interleaving connections rather than sending one client's messages in a burst.
            for (std::uint32_t seq = 0; seq < static_cast<std::uint32_t>(kMessages); ++seq)
                for (std::size_t k = 0; k < conns.size(); ++k) {
                    const auto m = Message(ids[k], seq);
                    unsigned int sent = 0;
                    if (!conns[k].Send_n_timeout(m.data(), m.size(), 10000, sent, &running))
                        ++sendFailures;
                }
            // Keep the connections open until the server has read everything.
            for (auto& s : conns) {
                char c;
                // The server never sends, so this read returns when the server closes its side of
                // the connection or the timeout passes.
                s.ReceiveWithTimeout(&c, 1, 30, 0, 0);
                s.CloseSocket();
            }
        });
    }

    // elapsed is taken after the server thread ends, so the rate covers accept and read time; only
    // then is running cleared, releasing any client still waiting inside a call given &running.
    serverThread.join();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    __atomic_store_n(&running, false, __ATOMIC_RELEASE);
    for (auto& c : clients)
        c.join();
    server.CloseSocket();

    EXPECT_EQ(accepted, kClients);
    EXPECT_EQ(sendFailures.load(), 0);
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(outOfOrder.load(), 0);
    EXPECT_EQ(received, kClients * kMessages);
    int missing = 0, duplicated = 0;
    for (const auto& perClient : seen)
        for (const int n : perClient) {
            missing += n == 0;
            duplicated += n > 1;
        }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(duplicated, 0);

    const double seconds = std::chrono::duration<double>(elapsed).count();
    const double rate = received / seconds;
    std::printf("socket load: %d clients, %d messages in %.3f s: %.0f messages/s\n", accepted,
                received, seconds, rate);
    // RecordProperty stores the rate as an integer in the test's results.
    RecordProperty("messages_per_second", static_cast<int>(rate));
}

}  // namespace
