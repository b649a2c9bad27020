/*
 * A doubly linked list whose links live in the nodes themselves, so nothing is allocated or freed
 * here and the caller owns the nodes. Both add functions go through lstInsert, which with
 * lstRemove keeps head, tail and count in step.
 */
#include "host/lst.h"

void lstInit(ListHeader* list) {
  list->head = nullptr;
  list->tail = nullptr;
  list->count = 0;
}

ListNode* lstFirst(const ListHeader* list) { return list->head; }
ListNode* lstLast(const ListHeader* list) { return list->tail; }
ListNode* lstNext(const ListNode* node) { return node ? node->next : nullptr; }
ListNode* lstPrev(const ListNode* node) { return node ? node->prev : nullptr; }
int32_t lstCount(const ListHeader* list) { return list->count; }

// The node must be in this list; that is not checked. Its links are cleared, so fetch the next
// node before removing one in a loop.
void lstRemove(ListHeader* list, ListNode* node) {
  if (node->prev) node->prev->next = node->next; else list->head = node->next;
  if (node->next) node->next->prev = node->prev; else list->tail = node->prev;
  node->next = node->prev = nullptr;
  --list->count;
}

// A null after puts the node at the head.
void lstInsert(ListHeader* list, ListNode* after, ListNode* node) {
  node->prev = after;
  node->next = after ? after->next : list->head;
  if (node->next) node->next->prev = node; else list->tail = node;
  if (after) after->next = node; else list->head = node;
  ++list->count;
}

void lstAddTail(ListHeader* list, ListNode* node) { lstInsert(list, list->tail, node); }
void lstAddHead(ListHeader* list, ListNode* node) { lstInsert(list, nullptr, node); }

// Counts from 1: n = 3 follows two links from the head.
ListNode* lstGetNth(const ListHeader* list, int32_t n) {
  if (n < 1 || n > list->count) return nullptr;
  ListNode* node = list->head;
  while (--n > 0) node = node->next;
  return node;
}
