#pragma once
// Hook for a platform cloud save: an adapter overrides CloudLoad to fetch the cloud copy and
// calls OnLoadComplete with the outcome. The base reports failure at once.
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace Vornkit {

class ACloudService : public engine::Component {
  public:
    engine::Event<bool> EventOnCloudSaveLoaded;

    virtual void CloudLoad() { OnLoadComplete(false); }
    virtual void OnLoadComplete(bool bResult) { EventOnCloudSaveLoaded.invoke(bResult); }
};

} // namespace Vornkit
