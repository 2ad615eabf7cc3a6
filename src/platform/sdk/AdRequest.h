#pragma once
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace ct {

// Extras for one mediated network: the placements it may fill from.
struct MediationExtras {
    std::string network;
    std::vector<std::string> placements;
};

// What an ad load asks for. Built once per load with AdRequest::Builder.
class AdRequest {
public:
    class Builder {
    public:
        Builder& addKeyword(const std::string& k);
        Builder& addMediationExtras(const MediationExtras& e);
        AdRequest build() const;

    private:
        std::vector<std::string> keywords_;
        std::vector<MediationExtras> extras_;
    };

    const std::vector<std::string>& keywords() const { return keywords_; }
    const std::vector<MediationExtras>& mediationExtras() const { return extras_; }
    Json toJson() const;

private:
    std::vector<std::string> keywords_;
    std::vector<MediationExtras> extras_;
};

}  // namespace ct
