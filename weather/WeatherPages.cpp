#include "weather/WeatherPages.h"

#include "pages/PageRegistry.h"

void registerWeatherPages()
{
}
