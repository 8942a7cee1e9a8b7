#include "adapters/AdsManager.h"

#include "platform/scene/Time.h"

namespace {
double g_readyDelay = 0.5;
}

bool AdsManager::IsReady() { return engine::Time::realtimeSinceStartup() >= g_readyDelay; }
void AdsManager::setReadyDelay(double seconds) { g_readyDelay = seconds; }
double AdsManager::readyDelay() { return g_readyDelay; }
