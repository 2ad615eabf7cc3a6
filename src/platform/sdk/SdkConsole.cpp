/*
 * Connects console commands to the ad ledger and the analytics system. Two commands read what was
 * logged since they last ran, and two steer how ads behave: whether a kind fills, and which result
 * comes next. Bad arguments raise ConsoleError before anything is changed, and replies are JSON.
 */
#include "platform/sdk/SdkConsole.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/console/Console.h"
#include "platform/sdk/AdLedger.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace ct {

namespace {

std::string lower(std::string s) {
    // Taking unsigned char matters: tolower is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

Json fillStates(const AdLedger& l) {
    Json j = Json::object();
    for (auto k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::Video})
        j[adKindName(k)] = l.fills(k);
    return j;
}

}  // namespace

void installSdkCommands(Console& console) {
    // Shared so that the position outlives this function and stays common to all copies of the
    // handler. If 3 records exist at the first run and 2 more follow, the second run returns just
    // those 2.
    auto adsCursor = std::make_shared<size_t>(0);
    console.addCommand("ads", [adsCursor](Console&, const std::vector<std::string>& args) {
        if (!args.empty()) throw ConsoleError("ads takes no arguments");
        Json out = Json::array();
        for (auto& r : AdLedger::get().recordsSince(*adsCursor)) out.push_back(r.toJson());
        return out;
    });

    console.addCommand("adfill", [](Console&, const std::vector<std::string>& args) {
        if (args.size() != 2)
            throw ConsoleError("usage: adfill banner|interstitial|rewarded|video|all on|off");
        // Both words are matched in lower case, while the error messages quote them as typed.
        const std::string kind = lower(args[0]), state = lower(args[1]);
        if (state != "on" && state != "off")
            throw ConsoleError("adfill: expected on or off, got '" + args[1] + "'");
        AdLedger& l = AdLedger::get();
        if (kind == "all") {
            for (auto k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::Video})
                l.setFill(k, state == "on");
        } else if (auto k = adKindFromName(kind)) {
            l.setFill(*k, state == "on");
        } else {
            throw ConsoleError("adfill: unknown ad kind '" + args[0] +
                               "' (banner, interstitial, rewarded, video or all)");
        }
        // Replies with all four kinds even when one was changed, so the full setting is visible.
        return fillStates(l);
    });

    console.addCommand("adresult", [](Console&, const std::vector<std::string>& args) {
        if (args.size() != 1) throw ConsoleError("usage: adresult Finished|Skipped|Failed");
        std::optional<ShowResult> r;
        // Compares against the result names themselves, ignoring case; with no match r stays empty
        // and the error below is raised.
        for (auto c : {ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished})
            if (lower(args[0]) == lower(showResultName(c))) r = c;
        if (!r)
            throw ConsoleError("adresult: unknown result '" + args[0] +
                               "' (Finished, Skipped or Failed)");
        AdLedger::get().setNextResult(*r);
        // Answers with the standard spelling, so "skipped" comes back as the name showResultName
        // gives.
        return Json(showResultName(*r));
    });

    // A separate position from the one for ads, so reading one log does not advance the other.
    auto eventsCursor = std::make_shared<size_t>(0);
    console.addCommand("events", [eventsCursor](Console&, const std::vector<std::string>& args) {
        if (!args.empty()) throw ConsoleError("events takes no arguments");
        Json out = Json::array();
        for (auto& e : AnalyticsSdk::get().eventsSince(*eventsCursor)) out.push_back(e.toJson());
        return out;
    });
}

}  // namespace ct
