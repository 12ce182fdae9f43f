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

QKGlobal::Rows getYiJiRurEdur(qk::CivilDate day)
{
    return rowsSource() ? rowsSource()(day) : QKGlobal::Rows {};
}

bool getDateBool(const QKGlobal::Row& row, qk::CivilDate day)
{
    return dateBoolSource() ? dateBoolSource()(row, day) : true;
}

} // namespace DayMemoSource
