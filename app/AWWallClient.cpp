/*
 * Fetches the wall's list and passes the parsed answer, or an error message, to the delegate. The
 * three report methods go through record, which appends lines to one text file that
 * recordedReports reads back. The request callback holds the client weakly and the destructor
 * cancels an open request, so neither side depends on the other's lifetime.
 */
#include "app/AWWallClient.h"

#include "platform/device/Outbox.h"
#include "platform/foundation/Log.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/ServiceURLs.h"

#include <filesystem>
#include <fstream>

namespace {

std::string reportFile()
{
    return qk::Outbox::folder() + "/app-wall.txt";
}

} // namespace

std::shared_ptr<AWWallClient> AWWallClient::create(
    std::string publisherId, std::string placementId, qk::ViewController* rootViewController)
{
    // make_shared can't reach the private constructor. A shared_ptr must own the client, because
    // requestDataModels relies on weak_from_this.
    return std::shared_ptr<AWWallClient>(
        new AWWallClient(std::move(publisherId), std::move(placementId), rootViewController));
}

AWWallClient::AWWallClient(std::string publisherId, std::string placementId, qk::ViewController* root)
    : m_publisherId(std::move(publisherId))
    , m_placementId(std::move(placementId))
    , m_root(root)
{
}

AWWallClient::~AWWallClient()
{
    // The id is present just while an answer is awaited, as the callback resets it.
    if (m_request)
        qk::HTTPClient::shared().cancel(*m_request);
}

void AWWallClient::requestDataModels()
{
    std::weak_ptr<AWWallClient> weak = weak_from_this();
    m_request = qk::HTTPClient::shared().send(
        qk::HTTPRequest::get(qk::ServiceURLs::url(qk::Service::Content, listPath)), qk::Owner(weak),
        [weak](qk::HTTPResult result) {
            auto self = weak.lock();
            if (!self)
                return;
            // Reset before the delegate is called, so that a delegate starting a new request from
            // its callback does not have the new id wiped.
            self->m_request.reset();
            // An owner that has cleared the delegate gets no answer, good or bad.
            if (!self->m_delegate)
                return;
            if (!result.ok()) {
                self->m_delegate->didFailToReceiveDataWithError(result.message);
                return;
            }
            auto answer = AWWallAnswer::parse(result.response.body, qk::ServiceURLs::base(qk::Service::Content));
            // An answer that arrives but can't be read ends like a failed request, so the user is
            // offered another try.
            if (!answer) {
                qk::NSLog("wall answer refused: " + answer.error().message);
                self->m_delegate->didFailToReceiveDataWithError(answer.error().message);
                return;
            }
            self->m_delegate->didReceiveDataModels(answer->ads, answer->controlInfo, answer->banners, answer->extends);
        });
}

void AWWallClient::reportActivity(int code)
{
    record("activity " + std::to_string(code));
}

void AWWallClient::reportImpression(const std::vector<AWAdItem>& items)
{
    for (const auto& item : items)
        record("impression " + item.identifier);
}

void AWWallClient::reportClick(const AWAdItem& item, ClickKind kind, int position)
{
    // A third list row with id "app-1" gives "click app-1 kind 2 position 3", as ListRow is 2.
    record("click " + item.identifier + " kind " + std::to_string(static_cast<int>(kind)) + " position "
        + std::to_string(position));
    // An item without a link is still recorded, but opens nothing.
    if (!item.linkURL.empty())
        qk::Outbox::openURL(item.linkURL);
}

void AWWallClient::record(const std::string& line)
{
    std::error_code error;
    // The error is not looked at here: if the folder can't be made, opening the file fails and the
    // test below logs the lost line.
    std::filesystem::create_directories(qk::Outbox::folder(), error);
    // Append mode keeps the earlier lines, which gives recordedReports its oldest-first order.
    std::ofstream out(reportFile(), std::ios::app);
    out << line << '\n';
    if (!out)
        qk::NSLog("wall report not recorded: " + line);
}

std::vector<std::string> AWWallClient::recordedReports()
{
    std::vector<std::string> lines;
    // If the file does not exist yet, the loop reads nothing and the result is empty.
    std::ifstream in(reportFile());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
