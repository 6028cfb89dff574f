#pragma once
// Placeholder until the advert manager is built: analytics events are logged and kept in a list
// (the last 1000) that tests and the debug overlay read; banner requests are counted.
#include <string>
#include <vector>

#include "platform/core/Component.h"

class AdsManager : public platform::Component {
public:
    static void CustomEvent(const std::string& title);
    // Asks for the top banner.
    static void CheckBanner();

    static const std::vector<std::string>& Events();
    static bool HasEvent(const std::string& title);
    static int BannerRequests();
    static void ClearRecords();
};
