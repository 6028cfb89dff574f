/*
 * Fetches and checks the catalogue on a worker thread and hands it over through pending_, which
 * the mutex guards. Start launches the worker, FetchAll reads, parses and decodes without touching
 * the component, and Update picks up the result and lets Take store it and make the textures.
 * Games, icons and screenshots share one index, and texture id 0 stands for a missing picture.
 * OnDestroy and the destructor both cancel and join the worker, since it holds a plain pointer to
 * the component.
 */
#include "game/services/MoreGameData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include <spdlog/spdlog.h>
#include <pugixml.hpp>

#include "game/services/LinkOpener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/DataPaths.h"
#include "platform/data/Fields.h"
#include "platform/web/HttpFetch.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace Orvane {

namespace {

struct MoreGamesState {
    platform::Ref<MoreGameData> instance;
};
MoreGamesState& State() { return platform::CurrentState<MoreGamesState>(); }

bool IsWeb(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// A local file under data/: `name` is a safe data name (a picture name resolves as the UI's do).
bool ReadLocal(const std::filesystem::path& path, size_t cap, std::string& out, std::string& why) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        why = "cannot be read";
        return false;
    }
    // The size is tested before the read, so a file over the cap is not loaded into memory.
    if (size > cap) {
        why = "is larger than " + std::to_string(cap) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), {});
    // A file that could not be opened leaves the stream failed without end-of-file, which is the
    // case caught here.
    if (!in && !in.eof()) {
        why = "cannot be read";
        return false;
    }
    return true;
}

// Reads a web address or a data file into `out`, choosing by the scheme. On failure it returns
// false with the reason in `why`; `picture` changes just how a local name is resolved.
bool Get(const std::string& where, size_t cap, long timeoutMs, const std::atomic<bool>* cancel, bool picture,
         std::string& out, std::string& why) {
    if (IsWeb(where)) {
        platform::web::FetchDef def;
        def.url = where;
        def.maxBytes = cap;
        def.totalTimeoutMs = timeoutMs;
        // Connecting may take at most 5 s of the whole: a timeout of 10000 ms gives 5000 here, one
        // of 3000 stays 3000.
        def.connectTimeoutMs = std::min(timeoutMs, 5000L);
        def.cancel = cancel;
        platform::web::FetchResult r = platform::web::Fetch(def);
        if (!r.ok) {
            why = r.error;
            return false;
        }
        out = std::move(r.body);
        return true;
    }
    if (where.find("://") != std::string::npos) {
        why = "only http, https or a data file is read";
        return false;
    }
    // For the catalogue the name is checked without its extension: "moregames.xml" is tested as
    // "moregames". Without a dot, rfind gives npos and the whole name is tested. A refused name
    // leaves `path` empty.
    std::optional<std::filesystem::path> path;
    if (picture)
        path = platform::DataPaths::Picture(where);
    else if (platform::DataPaths::IsSafeName(where.substr(0, where.rfind('.'))))
        path = platform::DataPaths::Root() / where;
    if (!path) {
        why = "is not a data file";
        return false;
    }
    return ReadLocal(*path, cap, out, why);
}

// A missing element gives an empty string, because pugixml returns null nodes that can be read
// like others; the callers decide whether empty is allowed.
std::string ChildText(const pugi::xml_node& game, const char* name) {
    return game.child(name).text().as_string();
}

}  // namespace

MoreGameData::MoreGameData() = default;

// Destroying a std::thread that is still joinable ends the program, so the join is repeated here
// for a component that did not go through OnDestroy. After OnDestroy the thread is no longer
// joinable and this does nothing.
MoreGameData::~MoreGameData() {
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

MoreGameData* MoreGameData::Instance() {
    MoreGameData* m = State().instance.get();
    // An instance already being destroyed counts as none, so a new one can claim the place.
    return m && !m->IsDestroying() ? m : nullptr;
}

void MoreGameData::Describe(platform::Fields& f) {
    f.Field("URL", URL, {.doc = "catalogue address (http or https); empty: the local catalogue"});
    f.Field("localCatalogue", localCatalogue, {.doc = "the catalogue file under data/"});
    f.Field("fallbackLink", fallbackLink, {.doc = "opened by download when no game is shown"});
    f.Field("productName", productName, {.doc = "this game's name, kept out of its own promotion"});
    f.Field("timeoutMs", timeoutMs, {.min = 100, .max = 60000, .doc = "milliseconds per download"});
}

// from_chars skips no blanks, so they are trimmed first. The number must then use up the whole
// text: " 4.5 " gives 4.5, "4.5 stars" and "4,5" give 0, "7" is clamped to 5, and "inf" parses but
// is not finite, so it gives 0.
float MoreGameData::ParseRating(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n'))
        text.remove_suffix(1);
    float v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return 0;
    return std::clamp(v, 0.0f, 5.0f);
}

void MoreGameData::CheckFile(const std::filesystem::path& file, platform::DataErrors& errors) {
    const std::string name = file.filename().string();
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Catalogue catalogue;
    std::string why;
    if (!in.good() && !in.eof()) {
        errors.push_back({name, "", "could not be read"});
        return;
    }
    if (!Parse(text, catalogue, why)) {
        errors.push_back({name, "", why});
        return;
    }
    if (catalogue.games.empty()) errors.push_back({name, "", "expected at least one game"});
    for (size_t i = 0; i < catalogue.games.size(); ++i) {
        const Game& g = catalogue.games[i];
        // The index in the reported place counts from 0: a bad link in the third game is reported
        // at /Game[2]/PlayStoreLink.
        const std::string at = "/Game[" + std::to_string(i) + "]";
        if (g.GameName.empty()) errors.push_back({name, at + "/GameName", "expected the game's name"});
        if (!LinkOpener::IsSafe(g.PlayStoreLink))
            errors.push_back({name, at + "/PlayStoreLink",
                              "expected an http or https link, got \"" + g.PlayStoreLink + "\""});
    }
}

// `out` is emptied first and again when a game is refused, so a false return leaves no games
// behind. One unusable name refuses the whole catalogue, while surplus games are merely dropped.
bool MoreGameData::Parse(std::string_view xml, Catalogue& out, std::string& why) {
    out = Catalogue{};
    if (xml.size() > kMaxCatalogueBytes) {
        why = "the catalogue is too large";
        return false;
    }
    pugi::xml_document doc;
    // pugixml expands no entities beyond the five predefined ones; a document type is refused
    // outright, since no catalogue has one.
    const pugi::xml_parse_result parsed = doc.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    if (!parsed) {
        why = std::string("the catalogue is not XML (") + parsed.description() + " at byte " +
              std::to_string(parsed.offset) + ")";
        return false;
    }
    // parse_doctype keeps the declaration as a node in the tree; under parse_default alone pugixml
    // would skip it and this loop would find nothing.
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_doctype) {
            why = "the catalogue declares a document type";
            return false;
        }
    }
    const pugi::xml_node android = doc.child("MoreGames").child("Android");
    if (!android) {
        why = "the catalogue has no MoreGames/Android";
        return false;
    }
    out.AccountTitle = android.child("AccountName").text().as_string();
    for (pugi::xml_node g = android.child("Game"); g; g = g.next_sibling("Game")) {
        // Tested before a game is read, so the list stops at exactly kMaxGames, and an unusable
        // name further down no longer matters.
        if (static_cast<int>(out.games.size()) >= kMaxGames) {
            spdlog::warn("more games: the catalogue lists more than {} games; the rest are left out",
                         kMaxGames);
            break;
        }
        Game game;
        game.GameName = ChildText(g, "GameName");
        game.GameIcon = ChildText(g, "GameIcon");
        game.GameScreenshot = ChildText(g, "GameScreenshot");
        game.PlayStoreLink = ChildText(g, "PlayStoreLink");
        // The element's spelling must match the catalogue file; another spelling reads as empty
        // and the rating becomes 0.
        game.RattingNum = ChildText(g, "GameRatting");
        game.rating = ParseRating(game.RattingNum);
        // The length is counted in bytes, so a name with accented UTF-8 letters reaches the limit
        // of 100 with fewer characters.
        if (game.GameName.empty() || game.GameName.size() > 100) {
            why = "a game of the catalogue has no usable name";
            out = Catalogue{};
            return false;
        }
        out.games.push_back(std::move(game));
    }
    return true;
}

// `out` is written only once decoding has succeeded; a refused picture leaves it as it was.
bool MoreGameData::DecodePicture(const std::string& bytes, platform::UITexture& out, std::string& why) {
    if (bytes.empty() || bytes.size() > kMaxPictureBytes) {
        why = "the picture is empty or too large";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // The cast cannot overflow, because the size has just been held to kMaxPictureBytes.
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    // The header first: a huge or unknown picture is refused before any pixel is decoded.
    if (!stbi_info_from_memory(data, len, &w, &h, &comp)) {
        why = "the picture is not a PNG or JPEG";
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        why = "the picture is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than allowed";
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds, so the buffer is w * h * 4 bytes: a
    // 512x256 picture takes 524288. `comp` still reports the file's own channel count and must not
    // be used for the size.
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (!pixels) {
        why = "the picture could not be decoded";
        return false;
    }
    out = platform::UITexture{};
    out.width = w;
    out.height = h;
    out.pixels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // The pixels have been copied into `out`; stb's own buffer has to be freed by its matching
    // call.
    stbi_image_free(pixels);
    return true;
}

MoreGameData::Fetched MoreGameData::FetchAll(const std::string& url, const std::string& localFile,
                                             long timeoutMs, const std::atomic<bool>* cancel) {
    Fetched f;
    std::string text, why;
    const std::string where = url.empty() ? localFile : url;
    if (!Get(where, kMaxCatalogueBytes, timeoutMs, cancel, false, text, why)) {
        spdlog::warn("more games: the catalogue {} was not fetched: {}", url.empty() ? "file" : "address",
                     why);
        return f;
    }
    if (!Parse(text, f.catalogue, why)) {
        spdlog::warn("more games: {}", why);
        return f;
    }
    // Set before the pictures are fetched: from here on a missing picture costs just that picture,
    // not the catalogue.
    f.ok = true;
    // Both lists get their full size now, so that index i belongs to game i even when pictures are
    // missing, and the pointers taken in the loop stay valid.
    f.icons.resize(f.catalogue.games.size());
    f.screenshots.resize(f.catalogue.games.size());
    for (size_t i = 0; i < f.catalogue.games.size(); ++i) {
        const Game& g = f.catalogue.games[i];
        for (auto [from, into] :
             {std::pair{&g.GameIcon, &f.icons[i]}, std::pair{&g.GameScreenshot, &f.screenshots[i]}}) {
            // Looked at before each picture, so a cancelled fetch starts no further download. The
            // result still has ok set, with the remaining pictures empty.
            if (cancel && cancel->load()) return f;
            std::string bytes;
            if (from->empty()) continue;
            if (!Get(*from, kMaxPictureBytes, timeoutMs, cancel, true, bytes, why) ||
                !DecodePicture(bytes, *into, why))
                spdlog::info("more games: a picture of \"{}\" is missing: {}", g.GameName, why);
        }
    }
    return f;
}

void MoreGameData::Awake() {
    // A later copy destroys its own object and leaves claimed_ false, which keeps its Start from
    // fetching and its OnDestroy from clearing the first one's registration.
    if (Instance() && Instance() != this) {
        world().Destroy(gameObject());
        return;
    }
    claimed_ = true;
    State().instance = platform::Ref<MoreGameData>(this);
    world().DontDestroyOnLoad(gameObject());
}

void MoreGameData::Start() {
    if (!claimed_ || worker_.joinable()) return;
    const std::string url = URL;
    if (!url.empty() && !IsWeb(url)) {
        spdlog::warn("more games: the catalogue address is not http or https; no games are shown");
        // Finished() has to become true here as well, because no worker runs and Take will not be
        // called.
        finished_ = true;
        return;
    }
    const std::string local = localCatalogue;
    // The limits in Describe are repeated for a value that was set from code.
    const long timeout = std::clamp(static_cast<long>(timeoutMs), 100L, 60000L);
    // The settings are captured as copies, so the worker does not read fields that the game thread
    // may change. Of the component it uses just cancel_, mutex_ and pending_, and the lock is
    // taken after the fetch, so Update is not held up by a download.
    worker_ = std::thread([this, url, local, timeout] {
        auto fetched = std::make_unique<Fetched>(FetchAll(url, local, timeout, &cancel_));
        std::lock_guard lock(mutex_);
        pending_ = std::move(fetched);
    });
}

void MoreGameData::Update() {
    std::unique_ptr<Fetched> got;
    {
        // The lock covers just the move; storing the list and making the textures happen after it
        // is released.
        std::lock_guard lock(mutex_);
        got = std::move(pending_);
    }
    if (got) Take(std::move(*got));
}

void MoreGameData::Take(Fetched fetched) {
    // The worker stored its result as its last step, so this join returns almost at once.
    if (worker_.joinable()) worker_.join();
    finished_ = true;
    if (!fetched.ok) return;
    account_ = fetched.catalogue.AccountTitle;
    games_ = std::move(fetched.catalogue.games);
    // Each game starts with id 0, and ids are filled in where pixels arrived, so both lists stay
    // as long as games_.
    icons_.assign(games_.size(), 0);
    shots_.assign(games_.size(), 0);
    for (size_t i = 0; i < games_.size(); ++i) {
        if (i < fetched.icons.size() && !fetched.icons[i].pixels.empty())
            icons_[i] = platform::UITextures::Add(std::move(fetched.icons[i]));
        if (i < fetched.screenshots.size() && !fetched.screenshots[i].pixels.empty())
            shots_[i] = platform::UITextures::Add(std::move(fetched.screenshots[i]));
    }
    spdlog::info("more games: {} games in the catalogue", games_.size());
    if (!games_.empty()) SetGameIndex();
}

void MoreGameData::OnDestroy() {
    // The flag goes up before the join: Fetch is given it and FetchAll tests it between pictures,
    // so the wait need not last for the rest of the catalogue.
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
    if (claimed_ && State().instance.get() == this) State().instance.reset();
}

uint32_t MoreGameData::Icon(int i) const {
    return i >= 0 && static_cast<size_t>(i) < icons_.size() ? icons_[static_cast<size_t>(i)] : 0;
}
uint32_t MoreGameData::ScreenShot(int i) const {
    return i >= 0 && static_cast<size_t>(i) < shots_.size() ? shots_[static_cast<size_t>(i)] : 0;
}

bool MoreGameData::IsReady() const { return !games_.empty() && Icon(gameIndex) != 0; }

// Compares position by position and minds upper and lower case: "Orvane Commando" against "Orvane
// Racing" gives 7, against itself 15.
int MoreGameData::Match(std::string_view ours, std::string_view theirs) {
    const size_t n = std::min(ours.size(), theirs.size());
    int same = 0;
    for (size_t p = 0; p < n; ++p) same += ours[p] == theirs[p];
    return same;
}

// Draws again while the name matches this game's in more than 10 positions. With the default
// product name, "Orvane Racing" (7) is taken and "Orvane Commando" (15) is not. A name of 10
// letters or fewer is always accepted. After 31 draws the last one stands, so a catalogue holding
// nothing but this game still ends the loop.
void MoreGameData::SetGameIndex() {
    if (games_.empty()) return;
    platform::Random& rng = world().random();
    for (int draw = 0; draw < 31; ++draw) {
        gameIndex = rng.Range(0, static_cast<int>(games_.size()));
        if (Match(productName, games_[static_cast<size_t>(gameIndex)].GameName) <= 10) break;
    }
}

MoreGameData::LoadingData MoreGameData::GetLoadingData() const {
    LoadingData d;
    d.account = account_;
    // Without games just the account is filled in; the empty title is what sends OpenChosen to the
    // fallback link.
    if (games_.empty()) return d;
    const Game& g = games_[static_cast<size_t>(std::clamp(gameIndex, 0, ElementLength() - 1))];
    d.title = g.GameName;
    d.downnloadLink = g.PlayStoreLink;
    d.icon = Icon(gameIndex);
    d.splash = ScreenShot(gameIndex);
    // Stars from 0 to 5 become a share from 0 to 1: 4.5 * 2 / 10 = 0.9.
    d.rateValue = g.rating * 2 / 10;
    return d;
}

bool MoreGameData::OpenUrl(const std::string& url) const { return LinkOpener::Open(url); }

void MoreGameData::OpenChosen() const {
    const LoadingData d = GetLoadingData();
    OpenUrl(d.title.empty() || d.downnloadLink.empty() ? fallbackLink : d.downnloadLink);
}

}  // namespace Orvane
