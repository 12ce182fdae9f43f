#pragma once

// What the star-sign hub asks of the information page that opened it, found with dynamic_cast
// on that page: redraw its table after the hub rewrote the star-sign card (entry "5") of the card
// dictionary the page handed over.
class XingzuoCardRefresh {
public:
    virtual ~XingzuoCardRefresh() = default;
    virtual void reloadTableAfterXingzuo() = 0;
};
