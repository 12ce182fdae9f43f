#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class View;
}

// The fate page of a birth chart: the years of peach-blossom luck, the benefactor signs and the
// fate stars found, each star opening its explanation.
class QKMingLIViewController : public qk::ViewController,
                               private qk::TableViewDataSource,
                               private qk::TableViewDelegate {
public:
    QKMingLIViewController() = default;
    ~QKMingLIViewController() override;

    int taohua() const { return m_taohua; }
    void setTaohua(int code) { m_taohua = code; }
    int guiren() const { return m_guiren; }
    void setGuiren(int code) { m_guiren = code; }
    const std::vector<std::string>& mingliAry() const { return m_mingliAry; }
    void setMingliAry(std::vector<std::string> stars) { m_mingliAry = std::move(stars); }

    // The fixed texts of the codes: any other value reads as code 0.
    static std::string taohuaText(int code);
    static std::string guirenText(int code);

    void backLastView();

    // Outlets.
    std::shared_ptr<qk::TableView> tableview;
    std::shared_ptr<qk::View> topView;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    int numberOfRowsInSection(qk::TableView&, int) override { return int(m_mingliAry.size()) + 2; }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override { return 44; }
    void didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;

    int m_taohua = 0;
    int m_guiren = 0;
    std::vector<std::string> m_mingliAry;
};
