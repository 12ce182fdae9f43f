#include "calendar/DayMemoSource.h"

namespace DayMemoSource {

namespace {

RowsOfDay& rowsSource()
{
    static RowsOfDay source;
    return source;
}

DateBool& dateBoolSource()
{
    static DateBool source;
    return source;
}

} // namespace

void setSource(RowsOfDay rows, DateBool dateBool)
{
    rowsSource() = std::move(rows);
    dateBoolSource() = std::move(dateBool);
}

std::vector<BmemoRow> getYiJiRurEdur(qk::CivilDate day)
{
    return rowsSource() ? rowsSource()(day) : std::vector<BmemoRow> {};
}

bool getDateBool(const BmemoRow& memo, qk::CivilDate day)
{
    return dateBoolSource() ? dateBoolSource()(memo, day) : true;
}

} // namespace DayMemoSource
