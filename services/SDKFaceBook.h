// The social SDK: started with the scene, it announces the app's activation; the events callers hand it
// (purchases among them) go no further.
#pragma once
#include <string>

#include "data/Enums.h"
#include "platform/core/scene.h"

class SDKFaceBook : public platform::Component {
 public:
  static SDKFaceBook* _instance;

  ~SDKFaceBook() override;
  void Awake() override;

  void FaceBookEvent(const std::string& EventName);
  void FaceBookEvent(const std::string& EventName, FireBaseEventType fireBaseEventType, double valToSum);
  void FaceBookEvent(const std::string& EventName, FireBaseEventType fireBaseEventType,
                     const std::string& parameter, double valToSum);
};
