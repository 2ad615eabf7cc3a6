#pragma once
#include <optional>
#include <string>

namespace ct {

// The kinds of ad whose fill can be switched: the mobile ads SDK's banner,
// interstitial and rewarded ad, and the rewarded-video SDK's videos.
enum class AdKind { Banner, Interstitial, Rewarded, Video };
const char* adKindName(AdKind k);
std::optional<AdKind> adKindFromName(const std::string& name);

// How a rewarded video ended.
enum class ShowResult { Failed, Skipped, Finished };
const char* showResultName(ShowResult r);
std::optional<ShowResult> showResultFromName(const std::string& name);

}  // namespace ct
