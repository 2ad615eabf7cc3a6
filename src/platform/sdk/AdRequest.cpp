/*
 * Collects keywords and mediation extras in a builder, copies them into a request, and turns that
 * request into the JSON logged with an ad load.
 */
#include "platform/sdk/AdRequest.h"
#include "platform/core/Json.h"

namespace ct {

AdRequest::Builder& AdRequest::Builder::addKeyword(const std::string& k) {
    keywords_.push_back(k);
    return *this;
}

AdRequest::Builder& AdRequest::Builder::addMediationExtras(const MediationExtras& e) {
    extras_.push_back(e);
    return *this;
}

AdRequest AdRequest::Builder::build() const {
    // Copies rather than moves, so the builder keeps its contents and later additions do not reach
    // this request.
    AdRequest r;
    r.keywords_ = keywords_;
    r.extras_ = extras_;
    return r;
}

Json AdRequest::toJson() const {
    // Starts as an array so that a request without extras gives [] and not null.
    Json extras = Json::array();
    for (auto& e : extras_)
        extras.push_back({{"network", e.network}, {"placements", e.placements}});
    return {{"keywords", keywords_}, {"mediation", extras}};
}

}  // namespace ct
