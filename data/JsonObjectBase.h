// Empty common base of the catalogue records that travel through the JSON files.
#pragma once

class JsonObjectBase {};
