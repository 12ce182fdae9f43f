#pragma once

// Steps of the flows that go through the information page: waiting for its fetchers and tapping
// a control inside one of its cards.
#include "MainScreenStage.h"
#include "info/QKHistoryViewController.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <string>

namespace mainscreen {

// Lets every answer in flight land and the page take it, three times over for the requests
// those answers start.
inline void settleNetwork(MainScreenStage& stage)
{
    for (int i = 0; i < 3; ++i) {
        stage.waitFor([] { return qk::HTTPClient::shared().requestsInFlight() == 0; });
        stage.harness->advance(1);
    }
}

// Scrolls the card's section into sight and taps the control of that name in it, then settles.
inline bool tapInCard(
    MainScreenStage& stage, QKHistoryViewController& information, const std::string& id, const std::string& control)
{
    for (int s = 0; s < information.cards().numberOfSections(); ++s) {
        if (information.cards().cardIdAt(s) != id)
            continue;
        information.tableview->scrollToRowAtIndexPath({ s, 0 }, qk::TableViewScrollPosition::Top, qk::Animated::No);
        stage.harness->advance(0.1);
        auto* cell = information.tableview->cellForRowAtIndexPath({ s, 0 });
        auto* view = cell ? cell->viewNamed(control) : nullptr;
        if (!view)
            continue;
        stage.harness->tap(view->convertPointTo(view->bounds().center(), nullptr));
        settleNetwork(stage);
        return true;
    }
    return false;
}

// The movie card's cache of the 11th: three sample films, film i with the poster `poster(i)`.
inline void writeMovieCard(const std::function<std::string(int)>& poster)
{
    qk::Plist movies = qk::Plist::dictionary();
    qk::Plist data = qk::Plist::dictionary();
    qk::Plist list = qk::Plist::array();
    for (int i = 1; i <= 3; ++i) {
        qk::Plist movie = qk::Plist::dictionary();
        movie.set("title", "样例电影" + std::to_string(i));
        movie.set("pic", poster(i));
        movie.set("mid", std::to_string(100 + i));
        list.append(movie);
    }
    data.set("movie", list);
    movies.set("data", data);
    movies.set("oldDate", "11");
    movies.writeFile(qk::files::join(qk::Sandbox::documents(), "MovieList.plist"), qk::Plist::Atomically::Yes);
}

} // namespace mainscreen
