#pragma once

#include <functional>
#include <optional>
#include <string>

namespace haldrune {

// The client of a hosted game-analytics service, as the analytics front
// calls it. This class is the inert client of this build: it sends nothing
// anywhere and every call does nothing. A real client would derive from it
// and report each failed request through `onFailure`.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    virtual void registerView(const std::string& gameId, const std::string& gameGuid,
                              const std::string& apiKey, const std::string& sourceUrl);
    virtual void play() {}
    virtual void levelCounterMetric(const std::string& name, const std::string& level, bool unique);
    virtual void levelAverageMetric(const std::string& name, const std::string& level, int value);
    virtual void customMetric(const std::string& name, const std::optional<std::string>& group, bool unique);
    virtual void setEnabled(bool on);
    // Opens the link in the browser and tracks it; false when it did not.
    virtual bool openLink(const std::string& url, const std::string& name, const std::string& group,
                          bool trackOnly, const std::string& target);

    // Told of each failed request.
    std::function<void(const std::string& event)> onFailure;
};

}  // namespace haldrune
