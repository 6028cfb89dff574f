// The cross-promotion catalogue against a real HTTP server on the loopback: a good reply lists the
// games with their pictures; slow, truncated, oversized, redirected-away, failing and malformed
// replies all end with an empty list and no crash.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "game/GameTypes.h"
#include "game/services/LinkOpener.h"
#include "game/services/MoreGameData.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace {

using Orvane::MoreGameData;

// Fetches the cross-promotion list from a small HTTP server run inside the test and checks what
// survives good and bad replies. TestServer picks the reply by request path, building it from
// Catalogue, Png and HugePngHeader; tests pass its address to MoreGameData::FetchAll, or run the
// component in a world and step frames until the fetch is finished. The rule throughout is that a
// bad list gives no games, while a bad picture costs only that picture. The last tests read local
// catalogue files and need no server.
std::string Png(int w, int h) {
    std::vector<unsigned char> px(static_cast<size_t>(w * h * 4), 200);
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, w, h, 4, px.data(), w * 4);
    return out;
}

// A PNG header that claims a huge picture: refused before decoding.
std::string HugePngHeader() {
    std::string p = Png(2, 2);
    const unsigned char side[4] = {0, 0, 0x13, 0x88};  // 5000
    // A PNG starts with 8 signature bytes, then 4 of length and 4 of type, so the width sits at
    // byte 16 and the height at 20. Both are big-endian: 0x13 * 256 + 0x88 = 5000.
    p.replace(16, 4, reinterpret_cast<const char*>(side), 4);
    p.replace(20, 4, reinterpret_cast<const char*>(side), 4);
    return p;
}

// The second game has a screenshot that the server answers with 404 and a rating that is not a
// number, and the list must still load. The icon argument changes only the first game's icon.
std::string Catalogue(const std::string& base, const std::string& icon = "/icon.png") {
    return "<?xml version=\"1.0\"?><MoreGames><Android><AccountName>Orvane Studio</AccountName>"
           "<Game><GameName>Harbour Racer</GameName><GameIcon>" +
           base + icon + "</GameIcon><GameScreenshot>" + base +
           "/shot.png</GameScreenshot><PlayStoreLink>https://orvane.example/store/harbour</PlayStoreLink>"
           "<GameRatting>4.5</GameRatting></Game>"
           "<Game><GameName>Sky Drop</GameName><GameIcon>" +
           base + "/icon.png</GameIcon><GameScreenshot>" + base +
           "/missing.png</GameScreenshot><PlayStoreLink>https://orvane.example/store/sky</PlayStoreLink>"
           "<GameRatting>abc</GameRatting></Game></Android></MoreGames>";
}

class TestServer {
public:
    TestServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // Binding to port 0 lets the system choose a free port, which getsockname reads back for
        // base(). Listening starts before the thread does, so a connection made right after the
        // constructor waits in the queue rather than being refused.
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 16);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TestServer() {
        // Ends the wait of a slow reply early. Shutting the socket down then makes the blocked
        // accept return an error, which ends Serve, so join can finish.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    static void Send(int c, const std::string& s) {
        size_t off = 0;
        while (off < s.size()) {
            // send may take only part of the data, hence the loop. A client that gives up on a
            // slow or oversized reply closes its end; MSG_NOSIGNAL turns that into an error return
            // instead of a SIGPIPE that would kill the test program.
            const ssize_t n = ::send(c, s.data() + off, s.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return;
            off += static_cast<size_t>(n);
        }
    }
    static std::string Reply(int status, const std::string& body, const std::string& extra = "") {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    }
    void Handle(int c) {
        char buf[4096];
        const ssize_t n = ::recv(c, buf, sizeof buf - 1, 0);
        if (n <= 0) return;
        std::string req(buf, static_cast<size_t>(n));
        const size_t sp = req.find(' ');
        const std::string path = req.substr(sp + 1, req.find(' ', sp + 1) - sp - 1);
        if (path == "/good.xml") {
            Send(c, Reply(200, Catalogue(base())));
        } else if (path == "/bigicon.xml") {
            Send(c, Reply(200, Catalogue(base(), "/huge.png")));
        } else if (path == "/icon.png" || path == "/shot.png") {
            Send(c, Reply(200, Png(8, 8)));
        } else if (path == "/huge.png") {
            Send(c, Reply(200, HugePngHeader()));
        } else if (path == "/slow.xml") {
            // Promises 5000 bytes, sends 11 and then goes quiet for up to 40 * 50 ms = 2 s, longer
            // than the 1 s the test allows, so the client has to give up by itself.
            Send(c, "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n<MoreGames>");
            for (int i = 0; i < 40 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } else if (path == "/truncated.xml") {
            const std::string body = Catalogue(base());
            Send(c, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                        body.substr(0, body.size() / 2));
        } else if (path == "/oversized.xml") {
            Send(c, Reply(200, "<MoreGames>" + std::string(200 * 1024, ' ') + "</MoreGames>"));
        } else if (path == "/chunked-oversized.xml") {
            Send(c, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
            const std::string chunk(8192, 'x');
            // 2000 is the chunk size in hex, 8192 bytes; 20 chunks make 160 KB. No total is
            // announced, so the client can only notice the excess while it reads.
            for (int i = 0; i < 20; ++i) Send(c, "2000\r\n" + chunk + "\r\n");
            Send(c, "0\r\n\r\n");
        } else if (path == "/redirect-good") {
            Send(c, Reply(302, "", "Location: /good.xml\r\n"));
        } else if (path == "/redirect-file") {
            Send(c, Reply(302, "", "Location: file:///etc/passwd\r\n"));
        } else if (path == "/redirect-loop") {
            Send(c, Reply(302, "", "Location: /redirect-loop\r\n"));
        } else if (path == "/malformed.xml") {
            Send(c, Reply(200, "<MoreGames><Android><Game><GameName>Half"));
        } else if (path == "/wrongroot.xml") {
            Send(c, Reply(200, "<Games><Android/></Games>"));
        } else if (path == "/noname.xml") {
            Send(c,
                 Reply(200, "<MoreGames><Android><Game><GameIcon>x</GameIcon></Game></Android></MoreGames>"));
        } else if (path == "/entities.xml") {
            // The game's name would come from a local file through an external entity. The whole
            // reply must be refused.
            Send(c, Reply(200,
                          "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><MoreGames><Android>"
                          "<Game><GameName>&x;</GameName></Game></Android></MoreGames>"));
        } else {
            Send(c, Reply(404, "no"));
        }
    }
    void Serve() {
        while (!stop_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            // A thread for each connection keeps one slow reply from holding up the next request.
            std::thread([this, c] {
                Handle(c);
                ::close(c);
            }).detach();
        }
    }
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The icons and screenshots run parallel to the games, so index 1 is Sky Drop in each of them. A
// missing picture keeps its place, empty, instead of shifting the later ones.
TEST(MoreGames, AGoodReplyListsTheGamesWithTheirPictures) {
    TestServer server;
    for (const char* path : {"/good.xml", "/redirect-good"}) {
        const auto f = MoreGameData::FetchAll(server.base() + path, "", 3000, nullptr);
        ASSERT_TRUE(f.ok) << path;
        EXPECT_EQ(f.catalogue.AccountTitle, "Orvane Studio");
        ASSERT_EQ(f.catalogue.games.size(), 2u);
        EXPECT_EQ(f.catalogue.games[0].GameName, "Harbour Racer");
        EXPECT_EQ(f.catalogue.games[0].PlayStoreLink, "https://orvane.example/store/harbour");
        EXPECT_FLOAT_EQ(f.catalogue.games[0].rating, 4.5f);
        EXPECT_FLOAT_EQ(f.catalogue.games[1].rating, 0);  // "abc"
        EXPECT_EQ(f.icons[0].width, 8);
        EXPECT_EQ(f.screenshots[0].pixels.size(), 8u * 8u * 4u);
        EXPECT_TRUE(f.screenshots[1].pixels.empty()) << "a 404 picture stays missing";
    }
}

// Each fetch gets 1000 ms and must be back within 5 s, so a client that hangs or follows the
// redirect loop without end fails here too.
TEST(MoreGames, EveryBadReplyEndsWithAnEmptyList) {
    TestServer server;
    for (const char* path : {"/slow.xml", "/truncated.xml", "/oversized.xml", "/chunked-oversized.xml",
                             "/redirect-file", "/redirect-loop", "/malformed.xml", "/wrongroot.xml",
                             "/noname.xml", "/entities.xml", "/status404"}) {
        const auto started = std::chrono::steady_clock::now();
        const auto f = MoreGameData::FetchAll(server.base() + path, "", 1000, nullptr);
        EXPECT_FALSE(f.ok) << path;
        EXPECT_TRUE(f.catalogue.games.empty()) << path;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << path;
    }
    // Nothing listens here.
    EXPECT_FALSE(MoreGameData::FetchAll("http://127.0.0.1:1/x.xml", "", 1000, nullptr).ok);
    EXPECT_FALSE(MoreGameData::FetchAll("ftp://127.0.0.1/x.xml", "", 1000, nullptr).ok);
}

TEST(MoreGames, AnOversizedPictureIsRefusedBeforeDecodingAndTheListStays) {
    TestServer server;
    const auto f = MoreGameData::FetchAll(server.base() + "/bigicon.xml", "", 3000, nullptr);
    ASSERT_TRUE(f.ok);
    EXPECT_TRUE(f.icons[0].pixels.empty());
    EXPECT_FALSE(f.icons[1].pixels.empty());
    platform::UITexture t;
    std::string why;
    EXPECT_FALSE(MoreGameData::DecodePicture(HugePngHeader(), t, why));
    EXPECT_NE(why.find("5000x5000"), std::string::npos) << why;
    EXPECT_FALSE(MoreGameData::DecodePicture("GIF89a....", t, why));
}

// The whole text must be a number, apart from spaces around it: 4,5 gives 0, not 4. Numbers are
// then held between 0 and 5, so 7 and 1e3 both give 5 and -1 gives 0.
TEST(MoreGames, RatingsParseStrictlyAndClamp) {
    struct Case {
        const char* text;
        float stars;
    };
    for (Case c : {Case{"4.5", 4.5f},
                   {"3", 3},
                   {" 2.5 ", 2.5f},
                   {"7", 5},
                   {"-1", 0},
                   {"4,5", 0},
                   {"nan", 0},
                   {"", 0},
                   {"1e3", 5}})
        EXPECT_FLOAT_EQ(MoreGameData::ParseRating(c.text), c.stars) << c.text;
}

TEST(MoreGames, TheWorkerHandsTheCatalogueToTheGameThreadAndTheChoiceAvoidsThisGame) {
    TestServer server;
    platform::World world;
    world.MakeCurrent();
    RegisterGameTypes(platform::TypeRegistry::Get());
    auto& data = world.Create("more games").AddComponent<MoreGameData>();
    data.URL = server.base() + "/good.xml";
    data.productName = "Harbour Racer";  // as if this were that game
    // The fetch runs on a worker while its result is taken over on the game thread, so the loop
    // has to do both: step frames and let real time pass. It gives up after 600 rounds, at least 3
    // s.
    for (int i = 0; i < 600 && !data.Finished(); ++i) {
        world.Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(data.Finished());
    ASSERT_EQ(data.ElementLength(), 2);
    EXPECT_NE(data.Icon(0), 0u);
    EXPECT_EQ(data.ScreenShot(1), 0u);
    // Repeated so that a choice that varies from call to call can't pass by luck.
    for (int i = 0; i < 20; ++i) {
        data.SetGameIndex();
        EXPECT_EQ(data.gameIndex, 1) << "this game is not promoted while another is there";
    }
    EXPECT_TRUE(data.IsReady());
    const auto d = data.GetLoadingData();
    EXPECT_EQ(d.title, "Sky Drop");
    EXPECT_FLOAT_EQ(d.rateValue, 0);
    Orvane::LinkOpener::ClearOpened();
    data.OpenChosen();
    EXPECT_EQ(Orvane::LinkOpener::Opened(), std::vector<std::string>{"https://orvane.example/store/sky"});
}

// A failed fetch still counts as finished, so a caller waiting on Finished isn't stuck.
// SetGameIndex and OpenChosen must cope with the empty list, and the link opened is the fallback.
TEST(MoreGames, WithNoGamesNothingIsReadyAndDownloadOpensTheFallback) {
    TestServer server;
    platform::World world;
    world.MakeCurrent();
    RegisterGameTypes(platform::TypeRegistry::Get());
    auto& data = world.Create("more games").AddComponent<MoreGameData>();
    data.URL = server.base() + "/malformed.xml";
    for (int i = 0; i < 600 && !data.Finished(); ++i) {
        world.Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(data.Finished());
    EXPECT_EQ(data.ElementLength(), 0);
    EXPECT_FALSE(data.IsReady());
    data.SetGameIndex();
    Orvane::LinkOpener::ClearOpened();
    data.OpenChosen();
    EXPECT_EQ(Orvane::LinkOpener::Opened(), std::vector<std::string>{data.fallbackLink});
}

// Identical names score their full length, 15 with the space, and a shared start scores its own
// length. The last pair has r and e in common, but at different positions, and scores 0.
TEST(MoreGames, ThisGameMatchesItselfOnlyBelowTheShorterName) {
    EXPECT_EQ(MoreGameData::Match("Orvane Commando", "Orvane Commando"), 15);
    EXPECT_EQ(MoreGameData::Match("Orvane Commando", "Orvane"), 6);
    EXPECT_EQ(MoreGameData::Match("Orvane", "Sky Drop Deluxe Edition"), 0);
}

}  // namespace

namespace {
// An empty URL makes FetchAll read the named file from the data folder. Each shipped game needs a
// link the opener accepts and an icon that decodes.
TEST(MoreGames, TheOfflineCatalogueOfTheDataFolderListsItsGames) {
    const auto f = MoreGameData::FetchAll("", "moregames.xml", 1000, nullptr);
    ASSERT_TRUE(f.ok);
    ASSERT_FALSE(f.catalogue.games.empty());
    for (size_t i = 0; i < f.catalogue.games.size(); ++i) {
        EXPECT_TRUE(Orvane::LinkOpener::IsSafe(f.catalogue.games[i].PlayStoreLink)) << i;
        EXPECT_FALSE(f.icons[i].pixels.empty()) << f.catalogue.games[i].GameIcon;
    }
    // A local name that leaves the data folder is not read.
    EXPECT_FALSE(MoreGameData::FetchAll("", "../moregames.xml", 1000, nullptr).ok);
}
}  // namespace

// The data checker reads the shipped off-line catalogue as strictly as the game does, and refuses
// one whose links the safe opener would refuse.
TEST(MoreGames, TheDataCheckerRefusesABadOfflineCatalogue) {
    const std::string game =
        "<Game><GameName>Harbour Strike</GameName><GameIcon>icons/m4</GameIcon>"
        "<PlayStoreLink>LINK</PlayStoreLink><GameRatting>4</GameRatting></Game>";
    auto catalogue = [&](const std::string& link) {
        std::string g = game;
        g.replace(g.find("LINK"), 4, link);
        return "<MoreGames><Android><AccountName>Orvane Studio</AccountName>" + g + "</Android></MoreGames>";
    };
    struct Case {
        std::string xml;
        size_t problems;
    };
    // Each bad file reports exactly one problem: a link with a scheme that isn't accepted, a list
    // without games, and XML that breaks off.
    const Case cases[] = {
        {catalogue("https://orvane.example/store/harbour-strike"), 0},
        {catalogue("javascript:alert(1)"), 1},
        {"<MoreGames><Android><AccountName>x</AccountName></Android></MoreGames>", 1},
        {"<MoreGames><Android>", 1},
    };
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "orvane-moregames-check.xml";
    for (const Case& c : cases) {
        {
            // The block closes the stream, so the text is written out before CheckFile opens the
            // file. Opening it for the next case empties what the previous one left.
            std::ofstream out(file, std::ios::binary);
            out << c.xml;
        }
        platform::DataErrors errors;
        Orvane::MoreGameData::CheckFile(file, errors);
        EXPECT_EQ(errors.size(), c.problems)
            << c.xml << (errors.empty() ? "" : "\n" + errors.front().ToString());
    }
    std::filesystem::remove(file);
}
