// The add-on content scan as the event layer sees it: the content folder and the "stage" packages, a re-scan that is
// pending after start-up and each stage-data set-up, the notice shown while a scan finds content, and the status of
// one package.
#pragma once
#include <cstdint>

inline constexpr const char* kContentFolderName = "DLCDIRE";
inline constexpr const char* kContentPackageExtension = ".BFL";
inline constexpr const char* kStageContentType = "stage";
inline constexpr int kStagePackageKeySize = 16;
// Package status: loaded, failed to load, not found.
inline constexpr int kContentLoaded = 1;
inline constexpr int kContentFailed = 2;
inline constexpr int kContentNotFound = 3;

// Start-up: the content settings, the add-on manager, a re-scan pending and the "stage" content type.
void InitContentScan();
// Marks a re-scan pending.
void RequestContentRescan();
bool IsContentRescanPending();
// The scan's new-content report and the notice bytes cleared.
void ResetContentScanNotice();
// A pending re-scan runs to its end in this call; nothing when none is pending.
void FinishPendingContentScan();
// Called every frame by its users: one scan step while a re-scan is pending; true once it has finished and its
// notice has closed.
bool IsContentScanReady();
// The notice of a scan that reports new content: 1 while shown, else 0.
int UpdateContentScanNotice();

// 1 loaded, 2 failed to load, 3 not found.
int GetContentStatus(const char* type, const char* key);
int GetContentStatusByName(const char* name);
// "<scenario id>@<language code>", zero-filled, at most 15 characters.
void MakeStagePackageKey(const char* stageId, char (&out)[kStagePackageKeySize]);
int GetStagePackageStatus(const char* packageCode);

// Test access to the folder settings made at start-up.
const char* GetContentFolderSetting();
const char* GetContentExtensionSetting();
