/*
 * Creates the filter graph and answers its COM queries; pausing and the stop position are passed
 * to the movie playback attached to the graph, and the graph deletes itself when its last
 * reference drops.
 */
#include "dshow/filter_graph.h"

#include <new>

// Releasing after the query leaves the caller's reference as what keeps the graph; if the query
// fails the graph is deleted.
HRESULT CreateFilterGraphInstance(REFIID iid, void** object) {
  auto* graph = new (std::nothrow) FilterGraph();
  if (graph == nullptr) return E_OUTOFMEMORY;
  const HRESULT result = graph->QueryInterface(iid, object);
  graph->Release();
  return result;
}

HRESULT FilterGraph::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  if (iid == IID_IUnknown || iid == IID_IGraphBuilder) {
    *object = static_cast<IGraphBuilder*>(this);
  } else if (iid == IID_IMediaControl) {
    *object = static_cast<IMediaControl*>(this);
  } else if (iid == IID_IMediaSeeking) {
    *object = static_cast<IMediaSeeking*>(this);
  } else if (iid == IID_IBasicAudio) {
    *object = static_cast<IBasicAudio*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG FilterGraph::Release() {
  const ULONG left = references_.Drop();
  if (left == 0) delete this;
  return left;
}

HRESULT FilterGraph::Pause() {
  if (playback_ != nullptr) playback_->Stop();
  return S_OK;
}

HRESULT FilterGraph::GetStopPosition(LONGLONG* stop) {
  if (stop == nullptr) return E_INVALIDARG;
  // Before a movie is attached the stop position is not known.
  if (playback_ == nullptr) return E_NOTIMPL;
  *stop = playback_->Duration();
  return S_OK;
}
