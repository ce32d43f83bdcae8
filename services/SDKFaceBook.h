// The social SDK: started with the scene, it announces the app's activation and passes on purchases.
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
  // With a value to add up; a Once event goes out a single time per installation.
  void FaceBookEvent(const std::string& EventName, FireBaseEventType fireBaseEventType, double valToSum);
  void FaceBookEvent(const std::string& EventName, FireBaseEventType fireBaseEventType,
                     const std::string& parameter, double valToSum);
};
