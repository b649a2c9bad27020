// Host list library: intrusive doubly linked lists.
//
// A node record begins with a ListNode; a list is a ListHeader. Nodes are owned by
// whoever allocated them; the list only links them. lstGetNth counts from 1.
#pragma once

#include <cstdint>

struct ListNode {
  ListNode* next;
  ListNode* prev;
};

struct ListHeader {
  ListNode* head;
  ListNode* tail;
  int32_t count;
};

void lstInit(ListHeader* list);
ListNode* lstFirst(const ListHeader* list);
ListNode* lstLast(const ListHeader* list);
ListNode* lstNext(const ListNode* node);
ListNode* lstPrev(const ListNode* node);
int32_t lstCount(const ListHeader* list);
void lstRemove(ListHeader* list, ListNode* node);
void lstAddTail(ListHeader* list, ListNode* node);
void lstAddHead(ListHeader* list, ListNode* node);
ListNode* lstGetNth(const ListHeader* list, int32_t n);
// Inserts node after `after`, or at the head when `after` is null.
void lstInsert(ListHeader* list, ListNode* after, ListNode* node);
