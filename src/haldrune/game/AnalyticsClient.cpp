/*
 * Supplies the empty bodies for the calls the header declares without one. Only openLink has a
 * result here: its false tells the caller that no link was opened. Nothing calls onFailure, so no
 * failed request is reported.
 */
#include "haldrune/game/AnalyticsClient.h"

namespace haldrune {

void AnalyticsClient::registerView(const std::string&, const std::string&, const std::string&,
                                   const std::string&) {}
void AnalyticsClient::levelCounterMetric(const std::string&, const std::string&, bool) {}
void AnalyticsClient::levelAverageMetric(const std::string&, const std::string&, int) {}
void AnalyticsClient::customMetric(const std::string&, const std::optional<std::string>&, bool) {}
void AnalyticsClient::setEnabled(bool) {}
bool AnalyticsClient::openLink(const std::string&, const std::string&, const std::string&, bool,
                               const std::string&) {
    return false;
}

}  // namespace haldrune
