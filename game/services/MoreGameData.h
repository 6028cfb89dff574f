#pragma once
// The publisher's other games, for the more-games screens: a small XML catalogue and each game's
// icon and screenshot. One lives for the whole run (a later copy destroys itself).
//
// The catalogue comes from `URL` (http or https) or, when that is empty (the default: the game
// works off-line), from the local file data/moregames.xml, whose pictures are files under data/.
// Everything is fetched once on a worker thread with time limits and size caps, checked strictly
// (XML well-formed with the expected elements; pictures of a known format whose size is checked
// before they are decoded) and handed to the game thread, which makes the textures. Anything bad
// leaves the list empty or the picture missing, with a log line; never a crash.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/DataError.h"
#include "platform/ui/UITextures.h"

namespace Orvane {

class MoreGameData : public platform::Component {
public:
    static constexpr size_t kMaxCatalogueBytes = 64 * 1024;
    static constexpr size_t kMaxPictureBytes = 1024 * 1024;
    static constexpr int kMaxPictureSide = 1024;  // pixels
    static constexpr int kMaxGames = 32;

    struct Game {
        std::string GameName, GameIcon, GameScreenshot, PlayStoreLink, RattingNum;
        float rating = 0;  // stars, 0..5
    };
    struct Catalogue {
        std::string AccountTitle;
        std::vector<Game> games;
    };
    // Strict reading of the catalogue; false with `why` when it is not one.
    static bool Parse(std::string_view xml, Catalogue& out, std::string& why);
    // The data checker's rule for data/moregames.xml: the off-line catalogue reads strictly, with at
    // least one game, each with a name and an http(s) link.
    static void CheckFile(const std::filesystem::path& file, platform::DataErrors& errors);
    // "4.5" → 4.5; anything not a plain number → 0; clamped to 0..5.
    static float ParseRating(std::string_view text);
    // Checks the picture's header (format, at most kMaxPictureSide a side) and only then decodes it.
    static bool DecodePicture(const std::string& bytes, platform::UITexture& out, std::string& why);

    MoreGameData();
    ~MoreGameData() override;
    static MoreGameData* Instance();

    // The run's catalogue: empty until it arrived (and for good when it was bad).
    int ElementLength() const { return static_cast<int>(games_.size()); }
    const std::string& AccountTitle() const { return account_; }
    const Game& GameAt(int i) const { return games_[static_cast<size_t>(i)]; }
    // The game's pictures as UI texture ids: 0 until each arrives (and for good when it failed).
    uint32_t Icon(int i) const;
    uint32_t ScreenShot(int i) const;
    // Whether the catalogue fetch (and its pictures) has ended, whatever came of it.
    bool Finished() const { return finished_; }

    // The chosen game's icon has arrived.
    bool IsReady() const;
    // Chooses a game at random, avoiding this game itself (see Match).
    void SetGameIndex();
    int gameIndex = 0;
    // How many positions of this game's name the other name matches (below the shorter length).
    static int Match(std::string_view ours, std::string_view theirs);

    struct LoadingData {
        std::string account, title, downnloadLink;
        uint32_t icon = 0, splash = 0;
        float rateValue = 0;  // 0..1
    };
    LoadingData GetLoadingData() const;
    // Opens the chosen game's store page, or the fallback when there is none.
    bool OpenUrl(const std::string& url) const;
    void OpenChosen() const;

    std::string URL;  // empty: the local catalogue
    std::string localCatalogue = "moregames.xml";
    std::string fallbackLink = "https://orvane.example/store/studio";
    std::string productName = "Orvane Commando";
    int timeoutMs = 10000;  // milliseconds per download, 100..60000

    void Describe(platform::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Runs the whole fetch on the calling thread (tests, and the worker itself).
    struct Fetched {
        bool ok = false;
        Catalogue catalogue;
        std::vector<platform::UITexture> icons, screenshots;  // empty pixels: not arrived
    };
    static Fetched FetchAll(const std::string& url, const std::string& localFile, long timeoutMs,
                            const std::atomic<bool>* cancel);

private:
    void Take(Fetched fetched);

    bool claimed_ = false;
    std::string account_;
    std::vector<Game> games_;
    std::vector<uint32_t> icons_, shots_;
    bool finished_ = false;

    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::mutex mutex_;
    std::unique_ptr<Fetched> pending_;
};

}  // namespace Orvane
