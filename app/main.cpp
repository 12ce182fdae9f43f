// The application program. Until the screens exist it prints what the engine knows of today.
#include <chrono>
#include <cstdio>
#include <ctime>

int main()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    std::printf("%04d-%02d-%02d\n", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return 0;
}
